#pragma once
// One picture of many captured frames: a grid of reduced frames, each with its music time
// written under it.

#include "tools/toolsupport/PngFile.h"

#include <vector>

struct CapturedFrame {
  double time = 0.0;
  datagen::RgbaImage image;
};

// Frames in the order given, left to right and top to bottom, each reduced by a whole factor
// to at most kSheetTileWidth pixels wide.
inline constexpr int kSheetTileWidth = 400;
datagen::RgbaImage composeFrameSheet(const std::vector<CapturedFrame>& frames);
