/*
 * Checks the byte totals of screenTargetBytes: each case gives a target list and a screen size,
 * and expects the sum of width x height x bytes per texel x count.
 */
#include "engine/ScreenTargets.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ScreenTargetsTest, BytesAreTheTargetsTexelsAtTheirFormatsAndSizes) {
  const struct {
    const char* name;
    std::vector<ScreenTargets> targets;
    std::int32_t width, height;
    std::uint64_t bytes;
  } cases[] = {
      {"none", {}, 1920, 1080, 0},
      {"four float targets", {{kFormatRGBA16F, 4}}, 1920, 1080, std::uint64_t{1920} * 1080 * 8 * 4},
      {"half size rounds down", {{kFormatRGBA8, 2, kHalfSize}}, 5, 3, 2 * 1 * 4 * 2},
      {"depth and colour", {{kFormatDepth24Stencil8, 1}, {kFormatRGBA8, 1}}, 2, 2, 2 * 2 * 4 * 2},
      {"times five", {ScreenTargets{kFormatRGBA16F, 1}.times(5)}, 4, 4, 4 * 4 * 8 * 5},
      {"beyond 32 bits", {{kFormatRGBA32F, 10}}, 16384, 16384, std::uint64_t{16384} * 16384 * 16 * 10},
  };
  // Half of 5 x 3 is 2 x 1, giving 2 * 1 * 4 * 2 = 16 bytes. The last case, 42949672960 bytes,
  // needs a 64-bit product.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(screenTargetBytes(c.targets, c.width, c.height), c.bytes);
  }
}

}  // namespace
