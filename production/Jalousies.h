#pragma once
// The scene of the "Kalejdoskop" section.
// It has no picture of its own yet: it draws a plain clear.

#include "production/Scene.h"

class Jalousies : public Scene {
public:
  Jalousies(Screen* screen, Adapter* adapter, Context* context);

  void init() override;
  void update() override;
  // A plain clear of the back buffer.
  void render(const GBuffer& gBuffer) override;
  void release() override;
};
