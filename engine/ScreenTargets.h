#pragma once
// Render targets whose size follows the screen's, described where they are made, so that the
// memory they take is known before any is made.

#include "engine/Format.h"

#include <cstdint>
#include <span>

constexpr std::int32_t kFullSize = 1;
constexpr std::int32_t kHalfSize = 2;

// Some targets of one format and size.
struct ScreenTargets {
  FormatCode format;
  std::int32_t count;
  std::int32_t divisor = kFullSize;  // of the screen's width and height

  std::int32_t width(std::int32_t screenWidth) const { return screenWidth / divisor; }
  std::int32_t height(std::int32_t screenHeight) const { return screenHeight / divisor; }
  // The same targets, times as many.
  constexpr ScreenTargets times(std::int32_t factor) const { return {format, count * factor, divisor}; }
};

// Bytes the targets take for a screen of the size.
std::uint64_t screenTargetBytes(std::span<const ScreenTargets> targets, std::int32_t screenWidth,
                                std::int32_t screenHeight);
