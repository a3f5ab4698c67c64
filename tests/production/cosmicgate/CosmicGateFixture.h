#pragma once
// A CosmicGate made and initialised on the small test screen, with the process-wide tunnel
// speed and key counter at their start values.

#include "production/cosmicgate/CosmicGate.h"
#include "tests/production/SceneFixture.h"

#include <memory>

class CosmicGateTest : public SceneFixture {
protected:
  void SetUp() override {
    SceneFixture::SetUp();
    CosmicGate::tunnelSpeed = 16.0f;
    CosmicGate::presetKeyCounter = 0;
    scene = std::make_unique<CosmicGate>(screen(), adapter(), context());
    scene->init();
  }

  void TearDown() override {
    scene->release();
    scene.reset();
    SceneFixture::TearDown();
  }

  static TimelineEvent event(const char* name) {
    TimelineEvent event{};
    event.name = name;
    return event;
  }

  std::unique_ptr<CosmicGate> scene;
};
