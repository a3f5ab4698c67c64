#pragma once
// The scene of the "Helm + Tunel" section, current from the start.
// It has no picture of its own yet: it draws a plain clear.

#include "production/Scene.h"

class CosmicGate : public Scene {
public:
  CosmicGate(Screen* screen, Adapter* adapter, Context* context);

  void init() override;
  void update() override;
  // A plain clear of the back buffer.
  void render(const GBuffer& gBuffer) override;
  void release() override;
};
