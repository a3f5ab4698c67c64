/*
 * Writes PNG files, and a few deliberately broken ones, reads them back through readWicImage, and
 * checks the reported format, the pixel bytes and the error codes. Expected pixels never come from
 * a decoder: meaning() turns a fixture's samples into 16-bit RGBA and layout() packs that into the
 * bytes of the expected format. The last test needs neither files nor COM, as it calls the
 * format-choosing functions directly. Formats appear as plain DXGI numbers throughout.
 */
#include "DdsFixture.h"
#include "PngChunks.h"
#include "PngFixture.h"

#include "engine/WicReader.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Rgba16 = std::array<std::uint32_t, 4>;

class WicReaderTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  }
  void TearDown() override { CoUninitialize(); }

  // Every call with the default name targets the same path, so a test has one current image and
  // each read() replaces the file of the one before.
  std::u16string write(const Bytes& file, const char* name = "image.png") {
    const std::string path = folder_ + "/" + name;
    writeFixtureFile(path, file);
    return widePath(path);
  }

  // The temporary path string lives until the end of the full expression, so its c_str() stays
  // valid for the whole call. The result lands in image_, which keeps its content between reads
  // within a test.
  HRESULT read(const Bytes& file, std::uint32_t flags = 0, ImageInfo* info = nullptr) {
    return readWicImage(write(file).c_str(), flags, info, image_);
  }

  // Takes the whole block, so comparing it with layout() also requires that rows follow each other
  // without padding.
  Bytes pixels() const { return Bytes(image_.pixels(), image_.pixels() + image_.totalBytes()); }

  ScratchFolder scratch_;
  const std::string folder_ = scratch_.path().string();
  DecodedImage image_;
};

// What the PNG's pixels mean, as 16-bit RGBA, from the file's own definition.
std::vector<Rgba16> meaning(const PngFixture& png) {
  const int channels = pngChannels(png.colourType);
  const std::uint32_t top = (1u << png.bitDepth) - 1;
  // Stretches a sample to the full 16-bit range: at 2 bits, 2 becomes 2 * 65535 / 3 = 43690. The
  // largest product, 65535 * 65535, still fits in 32 unsigned bits.
  auto scale = [top](std::uint32_t v) { return v * 65535 / top; };
  std::vector<Rgba16> out;
  for (std::size_t p = 0; p < std::size_t{png.width} * png.height; ++p) {
    // Samples are held one per element even at depths below 8 bits, so no unpacking is needed
    // here.
    const std::uint16_t* s = &png.samples[p * channels];
    Rgba16 rgba{};
    switch (png.colourType) {
      case 0:
        // The transparent colour is compared with the raw sample, before scaling. A match makes
        // the pixel fully transparent; there is nothing in between.
        rgba = {scale(s[0]), scale(s[0]), scale(s[0]),
                (!png.transparent.empty() && png.transparent[0] == s[0]) ? 0u : 65535u};
        break;
      case 2:
        rgba = {scale(s[0]), scale(s[1]), scale(s[2]),
                (!png.transparent.empty() && png.transparent[0] == s[0] && png.transparent[1] == s[1] &&
                 png.transparent[2] == s[2])
                    ? 0u
                    : 65535u};
        break;
      case 3: {
        // The alpha list may be shorter than the palette, and indices past its end are opaque.
        // With {0, 77, 200}, index 1 gets 77 and index 3 gets 255. Multiplying by 257 maps 255
        // exactly to 65535.
        const std::uint32_t alpha = s[0] < png.paletteAlpha.size() ? png.paletteAlpha[s[0]] : 255u;
        rgba = {png.paletteRgb[3 * s[0]] * 257u, png.paletteRgb[3 * s[0] + 1] * 257u,
                png.paletteRgb[3 * s[0] + 2] * 257u, alpha * 257u};
        break;
      }
      case 4: rgba = {scale(s[0]), scale(s[0]), scale(s[0]), scale(s[1])}; break;
      default: rgba = {scale(s[0]), scale(s[1]), scale(s[2]), scale(s[3])}; break;
    }
    out.push_back(rgba);
  }
  return out;
}

// The pixels laid out as the DXGI format stores them.
Bytes layout(const std::vector<Rgba16>& pixels, std::uint32_t format) {
  Bytes out;
  // Rounds to the nearest 8-bit value instead of truncating: 43690 gives (43690 + 128) / 257 =
  // 170. A value made by multiplying by 257 comes back unchanged.
  auto eight = [](std::uint32_t v) { return static_cast<std::uint8_t>((v + 128) / 257); };
  for (const Rgba16& p : pixels) {
    switch (format) {
      case 28: case 29: for (int c = 0; c < 4; ++c) out.push_back(eight(p[c])); break;
      case 87: case 91: out.insert(out.end(), {eight(p[2]), eight(p[1]), eight(p[0]), eight(p[3])}); break;
      case 61: out.push_back(eight(p[0])); break;
      // Sixteen-bit channels are written low byte first, whatever the byte order of the machine
      // running the test.
      case 56: out.insert(out.end(), {static_cast<std::uint8_t>(p[0]), static_cast<std::uint8_t>(p[0] >> 8)}); break;
      case 11:
        for (int c = 0; c < 4; ++c)
          out.insert(out.end(), {static_cast<std::uint8_t>(p[c]), static_cast<std::uint8_t>(p[c] >> 8)});
        break;
      // Without this a format missing from the switch would only show up as a puzzling mismatch in
      // length.
      default: ADD_FAILURE() << "no layout for " << format;
    }
  }
  return out;
}

}  // namespace

// Each colour type and bit depth reaches the DXGI format of the pixel format a native decoder
// reports (converted where that has no DXGI twin), with the file's pixels.
TEST_F(WicReaderTest, ColourTypesAndBitDepthsDecodeToTheirFormats) {
  struct Case {
    const char* what;
    int colourType, bitDepth;
    std::uint32_t format;
    bool transparency = false;
    bool interlaced = false;
  };
  // Transparency alters the expected format as well as the pixels: 8-bit grey goes from 61, which
  // has no alpha, to 87, and 8-bit RGB from 28 to 87. Palette images stay at 28 with or without
  // it, as that format already has an alpha channel.
  const Case cases[] = {
      {"RGBA 8 (32bppBGRA, copied)", 6, 8, 87},
      {"RGBA 16 (64bppRGBA)", 6, 16, 11},
      {"RGB 8 (24bppBGR, converted)", 2, 8, 28},
      {"RGB 16 (48bppRGB, converted)", 2, 16, 11},
      {"RGB 8 with tRNS", 2, 8, 87, true},
      {"RGB 16 with tRNS", 2, 16, 11, true},
      {"grey 1 (BlackWhite through 8bppGray)", 0, 1, 61},
      {"grey 2", 0, 2, 61},
      {"grey 4", 0, 4, 61},
      {"grey 8", 0, 8, 61},
      {"grey 16", 0, 16, 56},
      {"grey 8 with tRNS", 0, 8, 87, true},
      {"grey 2 with tRNS", 0, 2, 87, true},
      {"grey 16 with tRNS", 0, 16, 11, true},
      {"grey + alpha 8", 4, 8, 87},
      {"grey + alpha 16", 4, 16, 11},
      {"palette 1", 3, 1, 28},
      {"palette 2", 3, 2, 28},
      {"palette 4 with tRNS", 3, 4, 28, true},
      {"palette 8", 3, 8, 28},
      {"interlaced RGBA 8", 6, 8, 87, false, true},
      {"interlaced palette 2", 3, 2, 28, true, true},
      {"interlaced grey 16", 0, 16, 56, false, true},
  };
  for (const Case& c : cases) {
    // A width of 13 makes rows end inside a byte at 1, 2 and 4 bits per pixel (13, 26 and 52
    // bits), so mistakes in row padding would show.
    PngFixture png = patternPng(c.colourType, c.bitDepth, 13, 7);
    png.interlaced = c.interlaced;
    if (c.transparency) {
      if (c.colourType == 3) png.paletteAlpha = {0, 77, 200};
      // The key is taken from the first pixel, which guarantees that at least one pixel is
      // transparent.
      if (c.colourType == 0) png.transparent = {png.samples[0]};
      if (c.colourType == 2) png.transparent = {png.samples[0], png.samples[1], png.samples[2]};
    }
    ImageInfo info;
    ASSERT_EQ(read(png.bytes(), 0, &info), S_OK) << c.what;
    EXPECT_EQ(info.format, c.format) << c.what;
    EXPECT_EQ(info.width, 13u) << c.what;
    EXPECT_EQ(info.height, 7u) << c.what;
    EXPECT_EQ(info.mipLevels, 1u) << c.what;
    EXPECT_EQ(pixels(), layout(meaning(png), c.format)) << c.what;
  }
}

TEST_F(WicReaderTest, AnSrgbChunkSelectsTheSrgbTwin) {
  // {colour type, format with the chunk, format when the test is skipped}; R8 has no twin.
  const std::uint32_t cases[][3] = {{6, 91, 87}, {2, 29, 28}, {3, 29, 28}, {0, 61, 61}};
  for (const auto& c : cases) {
    PngFixture png = patternPng(static_cast<int>(c[0]), 8, 3, 2);
    png.srgbIntent = 3;
    ImageInfo info;
    ASSERT_EQ(read(png.bytes(), 0, &info), S_OK) << c[0];
    EXPECT_EQ(info.format, c[1]) << c[0];
    // The same file is read again, so the flag alone accounts for the change of format.
    ASSERT_EQ(read(png.bytes(), kWicIgnoreSrgb, &info), S_OK) << c[0];
    EXPECT_EQ(info.format, c[2]) << c[0];
  }
}

TEST_F(WicReaderTest, FlagsSteerTheFormat) {
  ImageInfo info;
  const PngFixture rgba = patternPng(6, 8, 4, 4);
  ASSERT_EQ(read(rgba.bytes(), kWicForceRgba, &info), S_OK);
  EXPECT_EQ(info.format, 28u);
  // The default for this colour type is 87 with blue first, so this also proves that the channels
  // were swapped and not just relabelled.
  EXPECT_EQ(pixels(), layout(meaning(rgba), 28));
  const PngFixture mono = patternPng(0, 1, 9, 2);
  ASSERT_EQ(read(mono.bytes(), kWicAllowMonochrome, &info), S_OK);
  EXPECT_EQ(info.format, 66u);
  // Nine one-bit pixels need two bytes, which shows that the rows stay packed.
  EXPECT_EQ(image_.getSlice(0, 0, 0)->rowPitch, 2u);
  ASSERT_EQ(read(rgba.bytes(), kWicAllFrames, &info), S_OK);
  EXPECT_EQ(info.arraySize, 1u);
}

TEST_F(WicReaderTest, FailuresLeaveTheImageEmpty) {
  const Bytes good = patternPng(6, 8, 4, 4).bytes();
  // Fills the image first; otherwise finding it empty after the failure would prove nothing. The
  // loop below does the same before each case.
  ASSERT_EQ(read(good), S_OK);
  EXPECT_EQ(readWicImage(widePath(folder_ + "/missing.png").c_str(), 0, nullptr, image_),
            HRESULT_FROM_WIN32(2));
  EXPECT_TRUE(image_.empty());
  EXPECT_EQ(readWicImage(nullptr, 0, nullptr, image_), E_INVALIDARG);

  Bytes cut = patternPng(6, 8, 64, 64).bytes();
  cut.resize(cut.size() / 2);
  // The width is a big-endian number at offset 16, after the 8-byte signature and the chunk's
  // 4-byte length and 4-byte type.
  Bytes wide = patternPng(6, 8, 1, 1).bytes();
  wide[16] = 0;  // IHDR width 16385; the chunk's CRC is fixed below
  wide[17] = 0;
  wide[18] = 0x40;
  wide[19] = 0x01;
  // With a stale checksum the file could be turned down as damaged before its width was ever
  // considered.
  rewritePngChunkCrcs(wide);
  // The signature decides which error is expected: without it no decoder is found, whereas a file
  // that has it but breaks off later is a bad image.
  const struct {
    const char* what;
    Bytes file;
    HRESULT expected;
  } cases[] = {
      {"not a PNG", DdsFixture(4, 4).fourCc("DXT1").bytes(), WINCODEC_ERR_COMPONENTNOTFOUND},
      {"empty file", {}, WINCODEC_ERR_COMPONENTNOTFOUND},
      {"signature only", Bytes(good.begin(), good.begin() + 8), WINCODEC_ERR_BADIMAGE},
      {"cut in the image data", cut, WINCODEC_ERR_BADIMAGE},
      {"wider than a texture", wide, E_INVALIDARG},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(read(good), S_OK);
    EXPECT_EQ(read(c.file), c.expected) << c.what;
    EXPECT_TRUE(image_.empty()) << c.what;
  }
}

// A result of 0 means there is no usable format, and a conversion of GUID_NULL means the pixels
// can be taken as they are. The version2 argument matters for the 96-bit formats: fixed point
// becomes 6 with it and 2 without, and float is unavailable without it.
TEST(WicFormatTable, ChoosesTheDxgiFormatAndConversion) {
  struct Case {
    const char* what;
    WICPixelFormatGUID format;
    std::uint32_t flags;
    bool version2;
    std::uint32_t dxgi;
    WICPixelFormatGUID conversion;
  };
  const Case cases[] = {
      {"BGRA", GUID_WICPixelFormat32bppBGRA, 0, true, 87, GUID_NULL},
      {"BGRA forced to RGBA", GUID_WICPixelFormat32bppBGRA, kWicForceRgba, true, 28, GUID_WICPixelFormat32bppRGBA},
      {"BGR forced to RGBA", GUID_WICPixelFormat32bppBGR, kWicForceRgba, true, 28, GUID_WICPixelFormat32bppRGBA},
      {"8bppIndexed", GUID_WICPixelFormat8bppIndexed, 0, true, 28, GUID_WICPixelFormat32bppRGBA},
      {"24bppBGR", GUID_WICPixelFormat24bppBGR, 0, true, 28, GUID_WICPixelFormat32bppRGBA},
      {"BlackWhite", GUID_WICPixelFormatBlackWhite, 0, true, 61, GUID_WICPixelFormat8bppGray},
      {"BlackWhite kept", GUID_WICPixelFormatBlackWhite, kWicAllowMonochrome, true, 66, GUID_NULL},
      {"BGR565", GUID_WICPixelFormat16bppBGR565, 0, true, 85, GUID_NULL},
      {"BGR565 widened", GUID_WICPixelFormat16bppBGR565, kWicNo16Bit, true, 28, GUID_WICPixelFormat32bppRGBA},
      {"BGR555", GUID_WICPixelFormat16bppBGR555, 0, true, 86, GUID_WICPixelFormat16bppBGRA5551},
      {"XR bias", GUID_WICPixelFormat32bppRGBA1010102XR, kWicNoXrBias, true, 24,
       GUID_WICPixelFormat32bppRGBA1010102},
      {"96-bit fixed point, version 2", GUID_WICPixelFormat96bppRGBFixedPoint, 0, true, 6,
       GUID_WICPixelFormat96bppRGBFloat},
      {"96-bit fixed point, version 1", GUID_WICPixelFormat96bppRGBFixedPoint, 0, false, 2,
       GUID_WICPixelFormat128bppRGBAFloat},
      {"96-bit float, version 2", GUID_WICPixelFormat96bppRGBFloat, 0, true, 6, GUID_NULL},
      {"96-bit float, version 1", GUID_WICPixelFormat96bppRGBFloat, 0, false, 0, GUID_NULL},
      {"CMYK", GUID_WICPixelFormat32bppCMYK, 0, true, 28, GUID_WICPixelFormat32bppRGBA},
      {"premultiplied half", GUID_WICPixelFormat64bppPRGBAHalf, 0, true, 10, GUID_WICPixelFormat64bppRGBAHalf},
      {"unknown", GUID_WICPixelFormatDontCare, 0, true, 0, GUID_NULL},
  };
  for (const Case& c : cases) {
    // Starts as a GUID that no case expects, so a GUID_NULL result must have been written by the
    // function. The value is compared only when a format was found.
    WICPixelFormatGUID conversion = GUID_WICPixelFormat8bppAlpha;
    EXPECT_EQ(chooseDxgiForWic(c.format, c.flags, c.version2, conversion), c.dxgi) << c.what;
    if (c.dxgi) {
      EXPECT_TRUE(conversion == c.conversion) << c.what;
    }
  }
  WICPixelFormatGUID twin;
  // Formats 28 and 29 share one pixel format GUID here, and the third argument makes 28 yield the
  // blue-first one instead.
  ASSERT_TRUE(wicGuidForDxgi(29, twin, false, false));
  EXPECT_TRUE(twin == GUID_WICPixelFormat32bppRGBA);
  ASSERT_TRUE(wicGuidForDxgi(28, twin, true, false));
  EXPECT_TRUE(twin == GUID_WICPixelFormat32bppBGRA);
  ASSERT_TRUE(wicGuidForDxgi(93, twin, false, false));
  EXPECT_TRUE(twin == GUID_WICPixelFormat32bppBGR);
  ASSERT_TRUE(wicGuidForDxgi(55, twin, false, false));
  EXPECT_TRUE(twin == GUID_WICPixelFormat16bppGray);
  EXPECT_FALSE(wicGuidForDxgi(6, twin, false, false));
  EXPECT_FALSE(wicGuidForDxgi(100, twin, false, true));
  EXPECT_EQ(ditherFromFlags(0x10000), WICBitmapDitherTypeOrdered4x4);
  EXPECT_EQ(ditherFromFlags(0x20000), WICBitmapDitherTypeErrorDiffusion);
  // The flags are compared as a whole field, not bit by bit: 0x30000 contains both values above
  // yet selects no dithering. Likewise 0x300000 gives cubic although it includes the
  // nearest-neighbour bit.
  EXPECT_EQ(ditherFromFlags(0x30000), WICBitmapDitherTypeNone);
  EXPECT_EQ(interpolationFromFlags(0x100000), WICBitmapInterpolationModeNearestNeighbor);
  EXPECT_EQ(interpolationFromFlags(0x300000), WICBitmapInterpolationModeCubic);
  EXPECT_EQ(interpolationFromFlags(0x900000), WICBitmapInterpolationModeFant);
}
