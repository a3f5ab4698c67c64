#pragma once
// A Jalousies scene set up on the small headless screen, with the lamp values and counters back
// at their start values, and its clocks and frames driven by hand.

#include "engine/Timer.h"
#include "production/jalousies/Jalousies.h"
#include "production/jalousies/JalousiesLamp.h"
#include "tests/production/SceneFixture.h"

#include <memory>
#include <string>

class JalousiesTest : public SceneFixture {
protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    SceneFixture::SetUp();
    jalousiesLightColour = {1.0f, 1.0f, 1.0f, 1.0f};
    jalousiesLampBrightness = 2000.0f;
    jalousiesCamCount = 0;
    jalousiesFlashCount = 0;
    setClocks(0.0, 0.0, 0.0);
    scene = std::make_unique<Jalousies>(screen(), adapter(), context());
    scene->init();
  }

  void TearDown() override {
    scene->release();
    scene.reset();
    SceneFixture::TearDown();
  }

  // One frame of delta seconds ending at scene time sceneTime (the global clock runs with it).
  void updateAt(double sceneTime, double delta = kFrame) {
    setClocks(globalTimer.total + delta, sceneTime, delta);
    scene->update();
  }

  void send(const char* name) {
    TimelineEvent event{0.0, 0.0, name, true, true, true};
    scene->onEvent(event);
  }

  std::unique_ptr<Jalousies> scene;
};
