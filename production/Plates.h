#pragma once
// The scene of the "Gostek" section, which closes the demo.
// It has no picture of its own yet: it draws a plain clear.

#include "production/Scene.h"

class Plates : public Scene {
public:
  Plates(Screen* screen, Adapter* adapter, Context* context);

  void init() override;
  void update() override;
  // A plain clear of the back buffer.
  void render(const GBuffer& gBuffer) override;
  void release() override;
};
