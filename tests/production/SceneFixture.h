#pragma once
// A headless screen for scene tests, made by the first test and kept for the process (small, unless
// another fixture of the process made it first), with the G-buffer and the post stack a Demo would
// give its scenes; the clocks set by hand; and the read-back of the targets a scene draws into.

#include "engine/Adapter.h"
#include "engine/Camera.h"
#include "engine/GpuResource.h"
#include "engine/Screen.h"
#include "engine/Subsystem.h"
#include "engine/Timer.h"
#include "platform/WicImaging.h"
#include "toolkit/GBuffer.h"
#include "toolkit/PostStack.h"
#include "toolkit/TextureCache.h"
#include "tools/headless/HalfFloat.h"
#include "tools/headless/HeadlessScreen.h"
#include "tools/headless/TexelReadback32.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

class SceneFixture : public testing::Test {
protected:
  static constexpr int kSmallWidth = 320;
  static constexpr int kSmallHeight = 180;

  static void SetUpTestSuite() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Kept to process exit.
    if (!currentScreen) openHeadlessScreen(kSmallWidth, kSmallHeight, DefWindowProcW, AppFlagDeviceDebug).release();
  }

  // The post stack loads its programs through the file handler: once, after the level is up.
  void SetUp() override {
    kestrix::Subsystem::setGlobalLevel(0x7f);
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    gBuffer().create(currentAdapter, width(), height());
    Camera camera;
    camera.updateProjection(width(), height());
    PostStack::instance().init(currentAdapter, *currentScreen, camera);
  }

  static int width() { return currentScreen->settings.width; }
  static int height() { return currentScreen->settings.height; }

  void TearDown() override { kestrix::Subsystem::setGlobalLevel(0); }

  static Screen* screen() { return currentScreen; }
  static Adapter* adapter() { return currentAdapter; }
  static Context* context() { return currentAdapter->context.get(); }
  static GBuffer& gBuffer() {
    static GBuffer buffer;
    return buffer;
  }

  // Both clocks as the run loop leaves them after a frame of delta seconds.
  static void setClocks(double globalTotal, double sceneTotal, double delta) {
    globalTimer.total = globalTotal;
    globalTimer.delta = delta;
    sceneTimer.total = sceneTotal;
    sceneTimer.delta = delta;
  }

  // An RGBA8 target (or one face of a cube) as 0xAABBGGRR texels, rows top first.
  static std::vector<std::uint32_t> readRgba8(GpuResource* texture, UINT slice = 0) {
    std::vector<std::uint32_t> texels = readTexels32(currentAdapter, texture, slice);
    EXPECT_FALSE(texels.empty());
    return texels;
  }

  // An RGBA16F target as four floats per texel, rows top first.
  static std::vector<std::array<float, 4>> readHalf4(GpuResource* texture) {
    TextureReadback readback(currentAdapter, texture);
    std::vector<std::array<float, 4>> texels(static_cast<std::size_t>(readback.width()) * readback.height());
    EXPECT_TRUE(readback.read([&](UINT y, const std::uint8_t* row) {
      const auto* halves = reinterpret_cast<const std::uint16_t*>(row);
      for (UINT x = 0; x < readback.width(); ++x)
        for (int c = 0; c < 4; ++c) texels[y * readback.width() + x][c] = halfToFloat(halves[4 * x + c]);
    }));
    return texels;
  }
};
