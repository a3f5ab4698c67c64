#pragma once
// A 1280 x 720 Screen made by the first test that needs one and kept for the rest of the
// process, so that the process-wide texture cache, post stack and overlay stay on one device;
// each test runs with the file handler started, COM up and the overlay emptied.

#include "engine/Adapter.h"
#include "engine/Screen.h"
#include "engine/Subsystem.h"
#include "platform/WicImaging.h"
#include "toolkit/SpriteOverlay.h"
#include "toolkit/TextureCache.h"
#include "tools/headless/HeadlessScreen.h"

#include <gtest/gtest.h>

class ProductionScreenTest : public testing::Test {
protected:
  static constexpr int kWidth = 1280;
  static constexpr int kHeight = 720;

  static void SetUpTestSuite() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Kept to process exit.
    if (!currentScreen) openHeadlessScreen(kWidth, kHeight, DefWindowProcW, AppFlagDeviceDebug).release();
  }

  void SetUp() override {
    kestrix::Subsystem::setGlobalLevel(0x7f);
    SpriteOverlay::instance().sprites.clear();
    // A finished demo releases the textures but keeps their names; let them load again.
    std::erase_if(textureCache, [](const auto& entry) { return entry.second == nullptr; });
  }

  void TearDown() override { kestrix::Subsystem::setGlobalLevel(0); }

  static Adapter* adapter() { return currentAdapter; }
};
