/*
 * Checks how one contiguous block of initial data is divided into the per-subresource entries that
 * Direct3D takes at creation. initialDataEntries only computes pointers and pitches into the
 * caller's memory, so no device is needed, but the data must outlive the entries.
 */
#include "engine/GpuResource.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// bitsPerElement is given here because the description goes straight to initialDataEntries,
// without a GpuResource constructor to derive it.
GpuResourceDesc bc1Texture(int mips) {
  GpuResourceDesc desc;
  desc.flags = kResourceTexture | kResourceUsageImmutable | kResourceShaderRead;
  desc.format = kFormatBC1;
  desc.bitsPerElement = 4;
  desc.width = 256;
  desc.height = 256;
  desc.mipLevels = mips;
  return desc;
}

}  // namespace

TEST(GpuResourceLayout, Bc1MipChainCountsWholeBlocks) {
  // 256x256 BC1 with 9 levels: 32768 + 8192 + 2048 + 512 + 128 + 32 + 8 + 8 + 8 bytes.
  const std::vector<std::uint8_t> data(43704);
  const auto entries = initialDataEntries(bc1Texture(9), data.data(), data.size());
  ASSERT_EQ(entries.size(), 9u);
  // 256 pixels are 64 blocks of 8 bytes, or 512 bytes a row, and 64 such rows make 32768.
  EXPECT_EQ(entries[0].SysMemPitch, 512u);
  EXPECT_EQ(entries[0].SysMemSlicePitch, 32768u);
  // The 1x1 level still takes a whole 8-byte block, and it is the last one: 43704 - 8 = 43696.
  EXPECT_EQ(entries[8].SysMemPitch, 8u);
  EXPECT_EQ(entries[8].SysMemSlicePitch, 8u);
  EXPECT_EQ(static_cast<const std::uint8_t*>(entries[1].pSysMem) - data.data(), 32768);
  EXPECT_EQ(static_cast<const std::uint8_t*>(entries[8].pSysMem) - data.data(), 43696);
}

TEST(GpuResourceLayout, ItemsThenLevelsWithPlainPitches) {
  GpuResourceDesc desc;
  desc.flags = kResourceTexture | kResourceCube;
  desc.format = kFormatRGBA8;
  desc.bitsPerElement = 32;
  desc.width = 4;
  desc.height = 2;
  desc.arraySize = 6;
  desc.mipLevels = 2;
  // Per face: level 0 4x2 (32 bytes), level 1 2x1 (8 bytes).
  const std::vector<std::uint8_t> data(6 * 40);
  const auto entries = initialDataEntries(desc, data.data(), data.size());
  ASSERT_EQ(entries.size(), 12u);
  EXPECT_EQ(entries[0].SysMemPitch, 16u);
  EXPECT_EQ(entries[0].SysMemSlicePitch, 32u);
  EXPECT_EQ(entries[1].SysMemPitch, 8u);
  EXPECT_EQ(entries[1].SysMemSlicePitch, 8u);
  // Entry 2 is level 0 of face 1, because both levels of face 0 come first. Entry 11 is level 1 of
  // face 5, after five faces and one level 0.
  EXPECT_EQ(static_cast<const std::uint8_t*>(entries[2].pSysMem) - data.data(), 40);
  EXPECT_EQ(static_cast<const std::uint8_t*>(entries[11].pSysMem) - data.data(), 5 * 40 + 32);
}

TEST(GpuResourceLayoutDeathTest, WalkBeyondTheDataOrTheTableStops) {
  // One byte less than the full chain needs.
  const std::vector<std::uint8_t> data(43703);
  EXPECT_DEATH(initialDataEntries(bc1Texture(9), data.data(), data.size()), "initial data smaller");
  GpuResourceDesc array = bc1Texture(9);
  array.arraySize = 15;  // 135 entries
  // Large enough for all 15 items, so that the limit of 128 entries is what stops the call and not
  // the data size.
  std::vector<std::uint8_t> big(15 * 43704);
  EXPECT_DEATH(initialDataEntries(array, big.data(), big.size()), "more than 128");
}
