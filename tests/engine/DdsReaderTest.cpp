/*
 * Checks readDdsImage end to end: a case builds a file with DdsFixture, writes it to a scratch
 * folder, reads it back and compares the result code, the ImageInfo and the decoded bytes.
 * Expected format numbers are DXGI_FORMAT values. One DecodedImage is reused by successive reads
 * within a test, so assertions about it refer to the latest read. Failing cases also require that
 * image to be empty afterwards.
 */
#include "DdsFixture.h"

#include "engine/DdsReader.h"
#include "engine/DecodedImageFormat.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Pixel-format flag bits of the DDS header, passed to masks(). They decide how the masks are
// understood: 0xff in the red mask is L8 together with kLuminance, while 0xff in the alpha mask is
// A8 together with kAlpha.
constexpr std::uint32_t kRgb = 0x40, kAlphaPixels = 0x1, kLuminance = 0x20000, kAlpha = 0x2,
                        kPalette = 0x20, kBump = 0x80000;

class DdsReaderTest : public ::testing::Test {
protected:
  // Each call overwrites the same image.dds, so cases in a loop do not pile up files.
  HRESULT read(const Bytes& file, std::uint32_t flags = 0, ImageInfo* info = nullptr) {
    const std::string path = folder_ + "/image.dds";
    writeFixtureFile(path, file);
    return readDdsImage(widePath(path).c_str(), flags, info, image_);
  }

  // Gives a copy, or an empty vector when there is no slice, so that a comparison fails instead of
  // following a null pointer.
  Bytes firstSlice() const {
    const ImageSlice* slice = image_.getSlice(0, 0, 0);
    return slice ? Bytes(slice->pixels, slice->pixels + slice->sliceSize) : Bytes{};
  }

  ScratchFolder scratch_;
  // Initialised from scratch_, so it has to stay declared after it.
  const std::string folder_ = scratch_.path().string();
  DecodedImage image_;
};

// A palette is 256 entries of 4 bytes. Only entry 1, at offset 4, is filled; a reader that looked
// up another index would return zeros and fail the comparison.
Bytes paletteOf(std::initializer_list<std::uint8_t> entry1) {
  Bytes palette(1024, 0);
  std::copy(entry1.begin(), entry1.end(), palette.begin() + 4);
  return palette;
}

struct LegacyCase {
  const char* what;
  DdsFixture file;
  // Flags can change the layout that is delivered. With kDdsNo16BitFormats the B4G4R4A4 word
  // 0x4321 splits into alpha 4, red 3, green 2 and blue 1, which widen to the RGBA bytes 0x33,
  // 0x22, 0x11, 0x44.
  std::uint32_t readFlags;
  std::uint32_t format;
  // The first slice after conversion. Where the source has no alpha but the target does, the alpha
  // bits are filled: 0x1234 in the B5G5R5X1 row becomes 0x9234, stored as 0x34, 0x92.
  Bytes expected;
};

}  // namespace

// Every legacy pixel format becomes its DXGI layout, converted where the row asks for it; each
// fixture is a 2 x 1 image (a 1 x 1 one for the palette and packed cases keeps the data short).
TEST_F(DdsReaderTest, LegacyPixelFormatsAndTheirConversions) {
  // Masks apply to the little-endian pixel word, so a red mask of 0xff0000 means that red is the
  // third byte: the R8G8B8 pixel 10, 20, 30 comes out as 30, 20, 10, 255.
  auto masks = [](std::uint32_t flags, std::uint32_t bits, std::uint32_t r, std::uint32_t g,
                  std::uint32_t b, std::uint32_t a, const Bytes& pixels, std::uint32_t width = 2) {
    return DdsFixture(width, 1).masks(flags, bits, r, g, b, a).pixels(pixels);
  };
  // Widened channels match repeating their bits: R3G3B2 0xA9 holds 5, 2, 1, which is 182, 73, 85
  // in bytes and 22, 18, 10 in B5G6R5, or 0xB24A. In the 10-bit rows 0x40200001 has 1 in the
  // lowest field and 2 in the field below alpha; swapped it is 0x40100002. kDdsInvertRgb10A2Swap
  // makes the mask order that is normally kept get swapped. A8P8 combines its own alpha with the
  // palette's: 0x80 and 0x28 give 0xA8.
  const LegacyCase cases[] = {
      {"B8G8R8A8", masks(kRgb | kAlphaPixels, 32, 0xff0000, 0xff00, 0xff, 0xff000000, {1, 2, 3, 4, 5, 6, 7, 8}),
       0, 87, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"B8G8R8X8", masks(kRgb, 32, 0xff0000, 0xff00, 0xff, 0, {1, 2, 3, 4, 5, 6, 7, 8}), 0, 88,
       {1, 2, 3, 4, 5, 6, 7, 8}},
      {"X8B8G8R8 forced opaque", masks(kRgb, 32, 0xff, 0xff00, 0xff0000, 0, {1, 2, 3, 4, 5, 6, 7, 8}), 0,
       28, {1, 2, 3, 255, 5, 6, 7, 255}},
      {"G16R16", masks(kRgb, 32, 0xffff, 0xffff0000, 0, 0, {1, 2, 3, 4, 5, 6, 7, 8}), 0, 35,
       {1, 2, 3, 4, 5, 6, 7, 8}},
      {"A2B10G10R10 swapped", masks(kRgb, 32, 0x3ff, 0xffc00, 0x3ff00000, 0xc0000000, {0x01, 0, 0x20, 0x40}, 1),
       0, 24, {0x02, 0, 0x10, 0x40}},
      {"A2R10G10B10", masks(kRgb, 32, 0x3ff00000, 0xffc00, 0x3ff, 0xc0000000, {0x01, 0, 0x20, 0x40}, 1), 0,
       24, {0x01, 0, 0x20, 0x40}},
      {"A2R10G10B10 with the swap inverted",
       masks(kRgb, 32, 0x3ff00000, 0xffc00, 0x3ff, 0xc0000000, {0x01, 0, 0x20, 0x40}, 1),
       kDdsInvertRgb10A2Swap, 24, {0x02, 0, 0x10, 0x40}},
      {"R8G8B8", masks(kRgb, 24, 0xff0000, 0xff00, 0xff, 0, {10, 20, 30, 40, 50, 60}), 0, 28,
       {30, 20, 10, 255, 60, 50, 40, 255}},
      {"B5G6R5", masks(kRgb, 16, 0xf800, 0x7e0, 0x1f, 0, {0x34, 0x12, 0x78, 0x56}), 0, 85,
       {0x34, 0x12, 0x78, 0x56}},
      {"B5G5R5A1", masks(kRgb | kAlphaPixels, 16, 0x7c00, 0x3e0, 0x1f, 0x8000, {0x34, 0x12, 0, 0}), 0, 86,
       {0x34, 0x12, 0, 0}},
      {"B5G5R5X1 forced opaque", masks(kRgb, 16, 0x7c00, 0x3e0, 0x1f, 0, {0x34, 0x12, 0, 0}), 0, 86,
       {0x34, 0x92, 0, 0x80}},
      {"A8R3G3B2", masks(kRgb, 16, 0xe0, 0x1c, 0x3, 0xff00, {0xE3, 0x80}, 1), 0, 28, {255, 0, 255, 0x80}},
      {"R3G3B2", masks(kRgb, 8, 0xe0, 0x1c, 0x3, 0, {0xA9}, 1), 0, 85, {0x4A, 0xB2}},
      {"L8", masks(kLuminance, 8, 0xff, 0, 0, 0, {7, 9}), 0, 61, {7, 9}},
      {"L16", masks(kLuminance, 16, 0xffff, 0, 0, 0, {1, 2, 3, 4}), 0, 56, {1, 2, 3, 4}},
      {"A8L8", masks(kLuminance | kAlphaPixels, 16, 0xff, 0, 0, 0xff00, {1, 2, 3, 4}), 0, 49,
       {1, 2, 3, 4}},
      {"A8", masks(kAlpha, 8, 0, 0, 0, 0xff, {7, 9}), 0, 65, {7, 9}},
      {"R32F by mask", masks(kRgb, 32, 0xffffffff, 0, 0, 0, {1, 2, 3, 4}, 1), 0, 41, {1, 2, 3, 4}},
      {"A4R4G4B4", masks(kRgb | kAlphaPixels, 16, 0xf00, 0xf0, 0xf, 0xf000, {0x23, 0x01}, 1), 0, 115,
       {0x23, 0x01}},
      {"X4R4G4B4 forced opaque", masks(kRgb, 16, 0xf00, 0xf0, 0xf, 0, {0x23, 0x01}, 1), 0, 115,
       {0x23, 0xF1}},
      {"A4L4", masks(kLuminance, 8, 0xf, 0, 0, 0xf0, {0x5A}, 1), 0, 115, {0xAA, 0x5A}},
      {"V8U8", masks(kBump, 16, 0xff, 0xff00, 0, 0, {1, 2}, 1), 0, 51, {1, 2}},
      {"Q8W8V8U8", masks(kBump, 32, 0xff, 0xff00, 0xff0000, 0xff000000, {1, 2, 3, 4}, 1), 0, 31,
       {1, 2, 3, 4}},
      {"V16U16", masks(kBump, 32, 0xffff, 0xffff0000, 0, 0, {1, 2, 3, 4}, 1), 0, 37, {1, 2, 3, 4}},
      {"P8", DdsFixture(1, 1).masks(kPalette, 8, 0, 0, 0, 0).palette(paletteOf({10, 20, 30, 40})).pixels({1}),
       0, 28, {10, 20, 30, 40}},
      {"A8P8", DdsFixture(1, 1).masks(kPalette, 16, 0, 0, 0, 0).palette(paletteOf({10, 20, 30, 0x28})).pixels({1, 0x80}),
       0, 28, {10, 20, 30, 0xA8}},
      {"UYVY", DdsFixture(2, 1).fourCc("UYVY").pixels({1, 2, 3, 4}), 0, 107, {2, 1, 4, 3}},
      {"YUY2", DdsFixture(2, 1).fourCc("YUY2").pixels({1, 2, 3, 4}), 0, 107, {1, 2, 3, 4}},
      {"RGBG", DdsFixture(2, 1).fourCc("RGBG").pixels({1, 2, 3, 4}), 0, 68, {1, 2, 3, 4}},
      {"half-float RGBA by code 113", DdsFixture(1, 1).fourCcNumber(113).pixels({1, 2, 3, 4, 5, 6, 7, 8}), 0,
       10, {1, 2, 3, 4, 5, 6, 7, 8}},
      // Caller flags.
      {"BGRA delivered as RGBA",
       masks(kRgb | kAlphaPixels, 32, 0xff0000, 0xff00, 0xff, 0xff000000, {1, 2, 3, 4}, 1), kDdsForceRgbaOrder,
       28, {3, 2, 1, 4}},
      {"BGRX delivered as opaque RGBA", masks(kRgb, 32, 0xff0000, 0xff00, 0xff, 0, {1, 2, 3, 4}, 1),
       kDdsForceRgbaOrder, 28, {3, 2, 1, 255}},
      {"B5G6R5 widened", masks(kRgb, 16, 0xf800, 0x7e0, 0x1f, 0, {0x00, 0xF8, 0xE0, 0x07}), kDdsNo16BitFormats,
       28, {255, 0, 0, 255, 0, 255, 0, 255}},
      {"B5G5R5A1 widened", masks(kRgb | kAlphaPixels, 16, 0x7c00, 0x3e0, 0x1f, 0x8000, {0x1F, 0x80, 0x1F, 0x00}),
       kDdsNo16BitFormats, 28, {0, 0, 255, 255, 0, 0, 255, 0}},
      {"B4G4R4A4 widened", masks(kRgb | kAlphaPixels, 16, 0xf00, 0xf0, 0xf, 0xf000, {0x21, 0x43}, 1),
       kDdsNo16BitFormats, 28, {0x33, 0x22, 0x11, 0x44}},
      {"R3G3B2 unpacked straight to RGBA", masks(kRgb, 8, 0xe0, 0x1c, 0x3, 0, {0xA9}, 1), kDdsNo16BitFormats, 28,
       {182, 73, 85, 255}},
      {"A4L4 unpacked straight to RGBA", masks(kLuminance, 8, 0xf, 0, 0, 0xf0, {0x5A}, 1), kDdsNo16BitFormats,
       28, {0xAA, 0xAA, 0xAA, 0x55}},
      {"L8 expanded", masks(kLuminance, 8, 0xff, 0, 0, 0, {7}, 1), kDdsExpandLuminance, 28, {7, 7, 7, 255}},
      {"L16 expanded", masks(kLuminance, 16, 0xffff, 0, 0, 0, {0x34, 0x12}, 1), kDdsExpandLuminance, 11,
       {0x34, 0x12, 0x34, 0x12, 0x34, 0x12, 0xFF, 0xFF}},
      {"A8L8 expanded", masks(kLuminance | kAlphaPixels, 16, 0xff, 0, 0, 0xff00, {9, 0x40}, 1),
       kDdsExpandLuminance, 28, {9, 9, 9, 0x40}},
  };
  for (const LegacyCase& c : cases) {
    ImageInfo info;
    // Stops at the first row that cannot be read, so the checks below never judge the output of a
    // failed read.
    ASSERT_EQ(read(c.file.bytes(), c.readFlags, &info), S_OK) << c.what;
    EXPECT_EQ(info.format, c.format) << c.what;
    EXPECT_EQ(info.dimension, kImageDimension2D) << c.what;
    EXPECT_EQ(firstSlice(), c.expected) << c.what;
  }
}

TEST_F(DdsReaderTest, DwordPitchedSourceRowsAreRepacked) {
  // 1 x 2 pixels of 24 bits: each source row padded to 4 bytes.
  const Bytes file =
      DdsFixture(1, 2).masks(kRgb, 24, 0xff0000, 0xff00, 0xff, 0).pixels({1, 2, 3, 0, 4, 5, 6, 0}).bytes();
  // The fourth byte of each row is padding. Taken as tightly packed, the second pixel would start
  // at that padding and read 0, 4, 5.
  ASSERT_EQ(read(file, kDdsLegacyDwordPitch), S_OK);
  EXPECT_EQ(firstSlice(), (Bytes{3, 2, 1, 255, 6, 5, 4, 255}));
  // DXGI has no 24-bit RGB format, so without conversion this file cannot be delivered. image_
  // still held the pixels of the read above, which makes the empty check prove that a failure
  // clears it.
  EXPECT_EQ(read(file, kDdsNoLegacyExpansion), kHresultNotSupported);
  EXPECT_TRUE(image_.empty());
}

TEST_F(DdsReaderTest, BlockFormatsMipChainsAndPremultipliedAlpha) {
  ImageInfo info;
  ASSERT_EQ(read(DdsFixture(4, 4).fourCc("DXT1").pixels(Bytes(8, 0x11)).bytes(), 0, &info), S_OK);
  EXPECT_EQ(info.format, 71u);
  // The fixture set no mip count, so the header holds 0, and that counts as one level.
  EXPECT_EQ(info.mipLevels, 1u);
  EXPECT_EQ(image_.totalBytes(), 8u);

  // 8 x 8 BC3, full chain: 4 + 1 + 1 + 1 blocks of 16 bytes.
  Bytes blocks(112);
  // Each byte equals its own offset, so a value tells where a slice begins: level 3 follows 4 + 1
  // + 1 blocks and starts at 6 * 16 = 96.
  for (std::size_t i = 0; i < blocks.size(); ++i) blocks[i] = static_cast<std::uint8_t>(i);
  ASSERT_EQ(read(DdsFixture(8, 8).fourCc("DXT4").mips(4).pixels(blocks).bytes(), 0, &info), S_OK);
  EXPECT_EQ(info.format, 77u);
  // DXT4 uses the same block layout as DXT5 and maps to the same format, so this flag is what
  // carries the premultiplied alpha.
  EXPECT_EQ(info.miscFlags2, kImageAlphaPremultiplied);
  ASSERT_EQ(image_.sliceCount(), 4u);
  // The pitch covers a row of blocks, not of pixels: level 1 is 4 x 4, one block wide.
  EXPECT_EQ(image_.getSlice(1, 0, 0)->rowPitch, 16u);
  EXPECT_EQ(image_.getSlice(3, 0, 0)->pixels[0], 96);
  EXPECT_EQ(Bytes(image_.pixels(), image_.pixels() + 112), blocks);
}

TEST_F(DdsReaderTest, CubesArraysAndVolumes) {
  ImageInfo info;
  // Legacy cube: all six face bits needed.
  const Bytes faces(6 * 4 * 4, 7);
  // 0xFE00 is the cube bit 0x200 plus the face bits 0x400 to 0x8000. The 0x7E00 used further down
  // lacks 0x8000, so one face is missing and the file is refused.
  ASSERT_EQ(read(DdsFixture(2, 2).masks(kRgb | kAlphaPixels, 32, 0xff0000, 0xff00, 0xff, 0xff000000)
                     .caps2(0xFE00).pixels(faces).bytes(), 0, &info), S_OK);
  EXPECT_EQ(info.arraySize, 6u);
  EXPECT_TRUE(info.isCube());
  EXPECT_EQ(read(DdsFixture(2, 2).masks(kRgb | kAlphaPixels, 32, 0xff0000, 0xff00, 0xff, 0xff000000)
                     .caps2(0x7E00).pixels(faces).bytes()),
            kHresultNotSupported);

  // Extension header: a cube array of 2 is 12 items, each face with two levels.
  ASSERT_EQ(read(DdsFixture(2, 2).mips(2).dx10(28, 3, 0x4, 2, 0x3).pixels(Bytes(12 * 20, 1)).bytes(), 0, &info),
            S_OK);
  // The header counts cubes and the result counts faces, 2 * 6 = 12. Each face has a 2 x 2 and a 1
  // x 1 level, 16 + 4 = 20 bytes, which makes 24 slices in all.
  EXPECT_EQ(info.arraySize, 12u);
  EXPECT_EQ(info.miscFlags, kImageMiscTextureCube);
  EXPECT_EQ(info.miscFlags2, 3u);
  EXPECT_EQ(image_.sliceCount(), 24u);

  // A 1D array of 3.
  ASSERT_EQ(read(DdsFixture(4, 1).dx10(61, 2, 0, 3).pixels(Bytes(12, 2)).bytes(), 0, &info), S_OK);
  EXPECT_EQ(info.dimension, kImageDimension1D);
  EXPECT_EQ(info.arraySize, 3u);

  // A 4 x 4 x 4 volume with 3 levels: 4 + 2 + 1 slices, levels in order.
  Bytes voxels(4 * 64 + 2 * 16 + 4);
  // The four bytes of a voxel hold its number in the file. Level 1 starts at byte 256 and its
  // second slice 16 bytes later, at voxel 272 / 4 = 68; level 2 starts at byte 288, voxel 72.
  for (std::size_t i = 0; i < voxels.size(); ++i) voxels[i] = static_cast<std::uint8_t>(i / 4);
  ASSERT_EQ(read(DdsFixture(4, 4).volume(4).mips(3).dx10(28, 4, 0, 1).pixels(voxels).bytes(), 0, &info), S_OK);
  EXPECT_EQ(info.dimension, kImageDimension3D);
  EXPECT_EQ(image_.sliceCount(), 7u);
  EXPECT_EQ(image_.getSlice(1, 0, 1)->pixels[0], (256 + 16) / 4);
  EXPECT_EQ(image_.getSlice(2, 0, 0)->pixels[0], (256 + 32) / 4);
  ASSERT_EQ(read(DdsFixture(4, 4).volume(4).mips(3).masks(kRgb, 24, 0xff0000, 0xff00, 0xff, 0)
                     .pixels(Bytes(3 * (64 + 8 + 1), 9)).bytes(), 0, &info), S_OK);
  // The same volume from 24-bit pixels: 64 + 8 + 1 voxels of 3 bytes. The slice count and the
  // opaque last voxel show that conversion reaches the smallest level.
  EXPECT_EQ(image_.sliceCount(), 7u);
  EXPECT_EQ(Bytes(image_.getSlice(2, 0, 0)->pixels, image_.getSlice(2, 0, 0)->pixels + 4), (Bytes{9, 9, 9, 255}));
}

TEST_F(DdsReaderTest, MalformedHeadersGiveTheirResults) {
  struct Case {
    const char* what;
    Bytes file;
    HRESULT expected;
  };
  // A 2 x 2 image of 32-bit pixels needs 16 bytes. With 64 supplied, such a row fails because of
  // its header and not for lack of data.
  const Bytes rgba(64, 0);
  auto bgra = [](std::uint32_t w, std::uint32_t h) {
    return DdsFixture(w, h).masks(kRgb | kAlphaPixels, 32, 0xff0000, 0xff00, 0xff, 0xff000000);
  };
  Bytes shortFile = bgra(2, 2).bytes();
  shortFile.resize(127);
  Bytes cutExtension = DdsFixture(2, 2).dx10(28, 3, 0, 1).bytes();
  // A complete extension header ends at 128 + 20 = 148, so the file stops inside it.
  cutExtension.resize(140);
  // The large rows aim at size arithmetic. (2^32 - 1)^2 pixels of 16 bytes overflow 64 bits, 2^30
  // cubes of six faces are 6442450944 items and overflow 32 bits, and one 16384 x 16384 level of
  // RGBA32F is exactly 2^32 bytes, which would be 0 if cut to 32 bits. On the small side, a 2 x 2
  // image has just two levels, so a count of 3 is refused.
  const Case cases[] = {
      {"shorter than a header", shortFile, E_FAIL},
      {"header only", bgra(2, 2).bytes(), E_FAIL},
      {"bad magic", bgra(2, 2).field(0, 0x20534445).pixels(rgba).bytes(), E_FAIL},
      {"header size 100", bgra(2, 2).field(4, 100).pixels(rgba).bytes(), E_FAIL},
      {"pixel-format size 0", bgra(2, 2).field(76, 0).pixels(rgba).bytes(), E_FAIL},
      {"extension header cut short", cutExtension, E_FAIL},
      {"palette cut short", DdsFixture(1, 1).masks(kPalette, 8, 0, 0, 0, 0).pixels(Bytes(100, 0)).bytes(), E_FAIL},
      {"one byte too few", bgra(2, 2).pixels(Bytes(15, 0)).bytes(), E_FAIL},
      {"no matching pixel format", DdsFixture(2, 2).masks(kRgb, 32, 1, 2, 4, 8).pixels(rgba).bytes(),
       kHresultNotSupported},
      {"unknown four-character code", DdsFixture(2, 2).fourCc("ABCD").pixels(rgba).bytes(), kHresultNotSupported},
      {"array size 0", DdsFixture(2, 2).dx10(28, 3, 0, 0).pixels(rgba).bytes(), kHresultInvalidData},
      {"format 0", DdsFixture(2, 2).dx10(0, 3, 0, 1).pixels(rgba).bytes(), kHresultNotSupported},
      {"format 191", DdsFixture(2, 2).dx10(191, 3, 0, 1).pixels(rgba).bytes(), kHresultNotSupported},
      {"palette format", DdsFixture(2, 2).dx10(113, 3, 0, 1).pixels(rgba).bytes(), kHresultNotSupported},
      {"format without a size", DdsFixture(2, 2).dx10(150, 3, 0, 1).pixels(rgba).bytes(), kHresultNotSupported},
      {"1D with height 2", DdsFixture(2, 2).dx10(28, 2, 0, 1).pixels(rgba).bytes(), kHresultInvalidData},
      {"3D without the depth flag", DdsFixture(2, 2).dx10(28, 4, 0, 1).pixels(rgba).bytes(), kHresultInvalidData},
      {"3D array", DdsFixture(2, 2).volume(1).dx10(28, 4, 0, 2).pixels(rgba).bytes(), kHresultNotSupported},
      {"dimension 5", DdsFixture(2, 2).dx10(28, 5, 0, 1).pixels(rgba).bytes(), kHresultInvalidData},
      {"mip count above the chain", bgra(2, 2).mips(3).pixels(rgba).bytes(), E_INVALIDARG},
      {"zero width", bgra(0, 2).pixels(rgba).bytes(), E_INVALIDARG},
      {"2^32 - 1 square of RGBA32F", DdsFixture(0xFFFFFFFFu, 0xFFFFFFFFu).dx10(2, 3, 0, 1).pixels(rgba).bytes(),
       E_INVALIDARG},
      {"2^31 wide", bgra(0x80000000u, 1).pixels(rgba).bytes(), E_INVALIDARG},
      {"cube array of 2^30", DdsFixture(2, 2).dx10(28, 3, 0x4, 0x40000000).pixels(rgba).bytes(), E_INVALIDARG},
      // 16384 x 16384 RGBA32F with a full chain claims 5.7 GB: refused before anything is allocated.
      {"huge claim in a small file", DdsFixture(16384, 16384).dx10(2, 3, 0, 1).pixels(rgba).bytes(), E_FAIL},
      {"huge converted claim", DdsFixture(16384, 16384).masks(kRgb, 24, 0xff0000, 0xff00, 0xff, 0).pixels(rgba).bytes(),
       E_FAIL},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read(c.file), c.expected) << c.what;
    EXPECT_TRUE(image_.empty()) << c.what;
  }
}

TEST_F(DdsReaderTest, ExtraBytesAreIgnored) {
  // A 1 x 1 image still takes a whole block of 16 bytes, so the seventeenth is surplus.
  ASSERT_EQ(read(DdsFixture(1, 1).fourCc("DXT5").pixels(Bytes(17, 3)).bytes()), S_OK);
  EXPECT_EQ(image_.totalBytes(), 16u);
}

TEST_F(DdsReaderTest, FileErrors) {
  EXPECT_EQ(readDdsImage(nullptr, 0, nullptr, image_), E_INVALIDARG);
  // Win32 error 2 is a file that was not found; error 5 below is access denied, the result of
  // opening a folder as a file.
  EXPECT_EQ(readDdsImage(widePath(folder_ + "/missing.dds").c_str(), 0, nullptr, image_),
            HRESULT_FROM_WIN32(2));
  EXPECT_EQ(readDdsImage(widePath(folder_).c_str(), 0, nullptr, image_), HRESULT_FROM_WIN32(5));
  // A sparse file of exactly 4 GiB.
  const std::string big = folder_ + "/big.dds";
  // The header is valid, so the size is the only reason left to refuse the file.
  writeFixtureFile(big, DdsFixture(1, 1).fourCc("DXT1").bytes());
  // 2^32 is the first size that does not fit in 32 bits and would read as 0 if truncated. The
  // operand must be 64 bits wide for the shift itself to be valid.
  std::filesystem::resize_file(big, std::uint64_t{1} << 32);
  EXPECT_EQ(readDdsImage(widePath(big).c_str(), 0, nullptr, image_), kHresultFileTooLarge);
  std::filesystem::remove(big);
  EXPECT_TRUE(image_.empty());
}
