#pragma once
// A Plates scene set up on the small test screen, with the greetings in the sprite overlay as the
// title cards leave them, and the scene's process-wide values as the program starts.

#include "engine/Random.h"
#include "engine/Screen.h"
#include "production/TitleCards.h"
#include "production/plates/Plates.h"
#include "tests/production/SceneFixture.h"
#include "toolkit/SpriteOverlay.h"

#include <memory>

class PlatesFixture : public SceneFixture {
protected:
  static constexpr double kFrame = 1.0 / 30.0;
  static constexpr std::uint32_t kSeed = 12345;
  static constexpr double kSectionStart = 133.747661;  // music time of the "Gostek" begin

  void SetUp() override {
    SceneFixture::SetUp();
    static bool overlayReady = false;
    if (!overlayReady) {
      overlayReady = true;
      SpriteOverlay::instance().init(adapter(), screen());
      SpriteOverlay::instance().add(adapter(), kGreetingsImage, 32, height() - 64, SpriteAnchorTopLeft);
    }
    greetings().y = static_cast<float>(height() - 64);
    platesCameraSpeed = 0.03f;
    platesShotProgress = 0.0f;
    platesMode = true;
    cameraCutCount = 0;
    setClocks(0.0, 0.0, 0.0);
    seedRandom(kSeed);
    scene = std::make_unique<Plates>(screen(), adapter(), context());
    scene->init();
  }

  void TearDown() override {
    scene->release();
    scene.reset();
    SceneFixture::TearDown();
  }

  static Sprite& greetings() { return *SpriteOverlay::instance().findGreetings(); }

  // One frame as the Demo runs it, after the clocks advanced by dt.
  void step(double dt = kFrame) {
    setClocks(globalTimer.total + dt, sceneTimer.total + dt, dt);
    scene->update();
  }

  // One frame as the Demo runs it at the music time, the scene clock counted from the section's
  // start.
  void stepTo(double musicTime) {
    setClocks(musicTime, musicTime - kSectionStart, kFrame);
    scene->update();
  }

  static TimelineEvent event(const char* name) { return {0.0, 0.0, name, false, false, true}; }

  std::unique_ptr<Plates> scene;
};
