/*
 * Sums the memory of screen-sized targets, so a budget can be worked out from descriptions alone.
 */
#include "engine/ScreenTargets.h"

namespace {

constexpr std::int32_t kBitsPerByte = 8;

}  // namespace

std::uint64_t screenTargetBytes(std::span<const ScreenTargets> targets, std::int32_t screenWidth,
                                std::int32_t screenHeight) {
  std::uint64_t bytes = 0;
  for (const ScreenTargets& t : targets) {
    // Widened before multiplying, so large sizes do not overflow 32 bits. Divisor 2 turns 1921
    // into 960.
    const auto texels = static_cast<std::uint64_t>(t.width(screenWidth)) * static_cast<std::uint64_t>(t.height(screenHeight));
    bytes += texels * static_cast<std::uint64_t>(formatBitsPerElement(t.format) / kBitsPerByte) *
             static_cast<std::uint64_t>(t.count);
  }
  return bytes;
}
