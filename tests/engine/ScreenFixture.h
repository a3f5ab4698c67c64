#pragma once
// A small real Screen (window, device, swap chain, targets) shared by the tests of one suite,
// on the run loop's window class, and a read-back of a colour target's pixels.

#include "engine/Adapter.h"
#include "engine/App.h"
#include "engine/GpuResource.h"
#include "engine/Screen.h"
#include "tools/headless/HeadlessScreen.h"
#include "tools/headless/TexelReadback32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

class ScreenTest : public testing::Test {
public:
  static constexpr int kWidth = 64;
  static constexpr int kHeight = 48;

protected:
  static void SetUpTestSuite() { suiteScreen = openHeadlessScreen(kWidth, kHeight, windowProc, AppFlagDeviceDebug); }

  static void TearDownTestSuite() { closeHeadlessScreen(std::move(suiteScreen)); }

  static inline std::unique_ptr<Screen> suiteScreen;

public:
  static Adapter* adapter() { return currentAdapter; }

  // The RGBA8 texels of slice 0, mip 0 of a 2D target, packed as 0xAABBGGRR.
  static std::vector<std::uint32_t> readPixels(GpuResource* target) {
    std::vector<std::uint32_t> pixels = readTexels32(adapter(), target);
    EXPECT_FALSE(pixels.empty());
    return pixels;
  }
};
