/*
 * Checks how image memory is sized and divided into slices, comparing allocations with numbers
 * worked out by hand. An ImageInfo goes into allocate, which fills the image or refuses with an
 * HRESULT, and the tests then read slices(), getSlice and totalBytes. The format helpers are
 * called directly with raw format numbers. getSlice takes level, item and depth slice, while in
 * memory an item's whole mip chain lies together.
 */
#include "engine/DecodedImage.h"
#include "engine/DecodedImageFormat.h"

#include <gtest/gtest.h>

namespace {

ImageInfo info2D(std::uint32_t format, std::uint64_t w, std::uint64_t h, std::uint64_t mips,
                 std::uint64_t items = 1) {
  ImageInfo info;
  info.width = w;
  info.height = h;
  info.depth = 1;
  info.arraySize = items;
  info.mipLevels = mips;
  info.format = format;
  info.dimension = kImageDimension2D;
  return info;
}

}  // namespace

TEST(DecodedImage, MipCountZeroBecomesTheFullChainAndLongerChainsAreRefused) {
  DecodedImage image;
  ASSERT_EQ(image.allocate(info2D(28, 256, 256, 0), kPitchDefault), S_OK);
  // Halving 256 down to 1 passes nine sizes, so the 10 levels asked for below are one too many.
  EXPECT_EQ(image.info().mipLevels, 9u);
  EXPECT_EQ(image.sliceCount(), 9u);
  // A refused description leaves the image as it was.
  EXPECT_EQ(image.allocate(info2D(28, 256, 256, 10), kPitchDefault), E_INVALIDARG);
  EXPECT_EQ(image.sliceCount(), 9u);

  ASSERT_EQ(image.allocate(info2D(28, 5, 3, 0), kPitchDefault), S_OK);
  ASSERT_EQ(image.sliceCount(), 3u);
  // Each side halves, rounding down but not below 1, and the chain ends once both are 1.
  const std::uint64_t sizes[3][2] = {{5, 3}, {2, 1}, {1, 1}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(image.slices()[i].width, sizes[i][0]);
    EXPECT_EQ(image.slices()[i].height, sizes[i][1]);
  }
}

TEST(DecodedImage, SlicesLieBackToBackItemByItemThenLevelByLevel) {
  DecodedImage image;
  ASSERT_EQ(image.allocate2D(28, 4, 4, 3, 3, kPitchDefault), S_OK);
  ASSERT_EQ(image.sliceCount(), 9u);
  // 4x4, 2x2, 1x1 RGBA8: 64 + 16 + 4 bytes per item.
  EXPECT_EQ(image.totalBytes(), 3u * 84u);
  std::uint64_t offset = 0;
  for (std::uint64_t i = 0; i < 9; ++i) {
    EXPECT_EQ(image.slices()[i].pixels, image.pixels() + offset) << i;
    offset += image.slices()[i].sliceSize;
  }
  // With three levels per item, level 1 of item 2 sits at index 2 * 3 + 1 = 7. The three calls
  // after it each put one index just past its range and get null.
  EXPECT_EQ(image.getSlice(1, 2, 0), &image.slices()[7]);
  EXPECT_EQ(image.getSlice(3, 0, 0), nullptr);
  EXPECT_EQ(image.getSlice(0, 3, 0), nullptr);
  EXPECT_EQ(image.getSlice(0, 0, 1), nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.pixels()) % 16, 0u);
}

TEST(DecodedImage, VolumeSlicesHalveTheirDepthPerLevel) {
  ImageInfo info = info2D(28, 4, 4, 3);
  info.depth = 4;
  info.dimension = kImageDimension3D;
  DecodedImage image;
  ASSERT_EQ(image.allocate(info, kPitchDefault), S_OK);
  // Depths 4, 2 and 1 give 4 + 2 + 1 = 7 slices, so level 1 starts at index 4 and level 2 at index
  // 6.
  EXPECT_EQ(image.sliceCount(), 7u);
  EXPECT_EQ(image.getSlice(1, 0, 1), &image.slices()[5]);
  EXPECT_EQ(image.getSlice(1, 0, 2), nullptr);
  EXPECT_EQ(image.getSlice(2, 0, 0), &image.slices()[6]);
  EXPECT_EQ(image.getSlice(0, 1, 0), nullptr);
  info.arraySize = 2;
  EXPECT_EQ(image.allocate(info, kPitchDefault), E_INVALIDARG);
}

TEST(DecodedImage, RefusesBadDescriptions) {
  struct Case {
    const char* what;
    ImageInfo info;
    HRESULT expected;
  };
  // A cube needs a multiple of six items, so 8 is refused.
  ImageInfo cube = info2D(28, 8, 8, 1, 8);
  cube.miscFlags = kImageMiscTextureCube;
  ImageInfo oneD = info2D(28, 8, 2, 1);
  oneD.dimension = kImageDimension1D;
  ImageInfo badDimension = info2D(28, 8, 8, 1);
  badDimension.dimension = 5;
  // 16385 and 2049 are one past the Direct3D 11 limits of 16384 texels a side and 2048 array
  // items.
  const Case cases[] = {
      {"format 0", info2D(0, 4, 4, 1), E_INVALIDARG},
      {"format 191", info2D(191, 4, 4, 1), E_INVALIDARG},
      {"palette format", info2D(113, 4, 4, 1), kHresultNotSupported},
      {"format without a size", info2D(150, 4, 4, 1), kHresultNotSupported},
      {"zero width", info2D(28, 0, 4, 1), E_INVALIDARG},
      {"zero array size", info2D(28, 4, 4, 1, 0), E_INVALIDARG},
      {"cube of 8 items", cube, E_INVALIDARG},
      {"1D with height 2", oneD, E_INVALIDARG},
      {"unknown dimension", badDimension, kHresultNotSupported},
      {"wider than a texture", info2D(28, 16385, 1, 1), E_INVALIDARG},
      {"too many items", info2D(28, 1, 1, 1, 2049), E_INVALIDARG},
      {"2^32 - 1 square of RGBA32F", info2D(2, 0xFFFFFFFFu, 0xFFFFFFFFu, 1), E_INVALIDARG},
  };
  for (const Case& c : cases) {
    // A new image per case, so empty() shows that the refusal itself left nothing allocated.
    DecodedImage image;
    EXPECT_EQ(image.allocate(c.info, kPitchDefault), c.expected) << c.what;
    EXPECT_TRUE(image.empty()) << c.what;
  }
}

TEST(DecodedImageFormat, RowPitchAndSliceSize) {
  struct Case {
    std::uint32_t format;
    std::uint64_t w, h;
    std::uint32_t flags;
    std::uint64_t pitch, slice;
  };
  // The pitch is the row's bits rounded up to bytes, then to the alignment asked for: three 32-bit
  // pixels take 12 bytes, as 24-bit source they take 9, and kPitchDword brings that back to 12.
  // Format 103 at 3x3 has a pitch of 4 and 3 + 2 rows, hence 20 bytes.
  const Case cases[] = {
      {71, 1, 1, 0, 8, 8},             // BC1: one block
      {77, 6, 6, 0, 32, 64},           // BC3: 2 x 2 blocks
      {74, 0, 0, 0, 16, 16},           // a zero size is still one block
      {28, 3, 1, 0, 12, 12},
      {28, 3, 1, kPitchSource24Bit, 9, 9},
      {28, 3, 1, kPitchSource24Bit | kPitchDword, 12, 12},
      {61, 5, 2, kPitch16 | kPitchDword, 16, 32},  // the largest alignment wins
      {61, 5, 2, kPitch4096 | kPitch64, 4096, 8192},
      {66, 9, 2, 0, 2, 4},             // 1 bit per pixel
      {107, 3, 2, 0, 8, 16},           // YUY2 pairs
      {108, 3, 2, 0, 16, 32},
      {103, 3, 3, 0, 4, 20},           // NV12: luma rows plus half-height chroma
      {104, 3, 3, 0, 8, 40},
      {110, 5, 2, 0, 8, 32},
      {130, 3, 2, 0, 4, 16},
      {131, 3, 3, 0, 3, 21},
      {132, 3, 3, 0, 3, 21},
  };
  for (const Case& c : cases) {
    RowSliceSize size;
    ASSERT_TRUE(dxgiRowSliceSize(c.format, c.w, c.h, c.flags, size)) << c.format;
    EXPECT_EQ(size.rowPitch, c.pitch) << c.format << " " << c.w << "x" << c.h;
    EXPECT_EQ(size.sliceSize, c.slice) << c.format << " " << c.w << "x" << c.h;
  }
  RowSliceSize size;
  EXPECT_FALSE(dxgiRowSliceSize(2, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, size)) << "2^68 bytes wraps";
  // The width alone overflows here: 2^64 - 1 pixels of 32 bits can't be counted in 64 bits, even
  // for one row.
  EXPECT_FALSE(dxgiRowSliceSize(28, ~std::uint64_t{0}, 1, 0, size));
}

TEST(DecodedImageFormat, RowCountsBitsAndSrgbTwins) {
  // Block formats count rows of 4x4 blocks, so height 3 gives one and height 9 gives three. Planar
  // formats count luma and chroma rows together.
  EXPECT_EQ(dxgiRowCount(71, 3), 1u);
  EXPECT_EQ(dxgiRowCount(71, 9), 3u);
  EXPECT_EQ(dxgiRowCount(103, 3), 5u);
  EXPECT_EQ(dxgiRowCount(110, 3), 6u);
  EXPECT_EQ(dxgiRowCount(131, 3), 7u);
  EXPECT_EQ(dxgiRowCount(132, 3), 7u);
  EXPECT_EQ(dxgiRowCount(28, 3), 3u);
  // The figure is an average per pixel, hence 12 for format 103 and 4 for format 71; 0 means that
  // no size is known.
  const std::pair<std::uint32_t, std::uint32_t> bits[] = {
      {2, 128}, {6, 96}, {10, 64}, {28, 32}, {104, 24}, {85, 16}, {103, 12}, {61, 8}, {71, 4},
      {66, 1}, {0, 0}, {121, 0}, {189, 32}, {190, 8}};
  for (auto [format, expected] : bits) EXPECT_EQ(dxgiFormatBits(format), expected) << format;
  // A format with no sRGB twin, or one that is already sRGB, comes back unchanged, as 61 and 29
  // do.
  const std::pair<std::uint32_t, std::uint32_t> twins[] = {
      {28, 29}, {71, 72}, {74, 75}, {77, 78}, {87, 91}, {88, 93}, {98, 99}, {61, 61}, {29, 29}};
  for (auto [format, twin] : twins) EXPECT_EQ(toSrgbFormat(format), twin) << format;
  EXPECT_TRUE(hasPlanarLayout(103));
  EXPECT_TRUE(hasPlanarLayout(132));
  EXPECT_FALSE(hasPlanarLayout(107));
}

TEST(DecodedImage, FillImageSlicesRefusesABlockTooSmall) {
  const ImageInfo info = info2D(28, 4, 4, 3);
  // Exactly the 64 + 16 + 4 bytes of the three levels; the two refusals below are one byte and one
  // slice short.
  std::uint8_t block[84];
  ImageSlice slices[3];
  EXPECT_TRUE(fillImageSlices(block, sizeof block, info, 0, slices, 3));
  EXPECT_FALSE(fillImageSlices(block, sizeof block - 1, info, 0, slices, 3));
  EXPECT_FALSE(fillImageSlices(block, sizeof block, info, 0, slices, 2));
}
