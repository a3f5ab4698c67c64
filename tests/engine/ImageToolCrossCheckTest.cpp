// Files written by independent tools (ImageMagick's convert, NVIDIA Texture Tools) decode to the
// pixels the tools were given: exactly for uncompressed layouts, within block-compression error
// for BC1-BC3. PNGs that ImageMagick writes decode to what libpng's simplified reader gives.

#include "BlockDecoder.h"
#include "DdsFixture.h"
#include "PngFixture.h"

#include "engine/DdsReader.h"
#include "engine/WicReader.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Asks the shell to look the name up; an exit status of 0 means that the tool is on the path.
bool haveTool(const char* name) {
  return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// The tool's output is discarded, so the command itself is put in the failure message. The
// assertion is fatal to this helper only: control goes back to the calling test.
void run(const std::string& command) {
  ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}

// A 16 x 16 diagonal ramp along one line of colours, which block compression keeps close.
PngFixture rampSource(bool alpha) {
  PngFixture png;
  png.width = 16;
  png.height = 16;
  // PNG colour type 6 is RGB with alpha, type 2 is RGB alone.
  png.colourType = alpha ? 6 : 2;
  for (std::uint16_t y = 0; y < 16; ++y)
    for (std::uint16_t x = 0; x < 16; ++x) {
      // t runs from 0 to 30, which keeps each channel within a byte: red reaches 240, green falls
      // to 15, blue reaches 184 and alpha falls to 45.
      const auto t = static_cast<std::uint16_t>(x + y);
      png.samples.insert(png.samples.end(), {static_cast<std::uint16_t>(t * 8), static_cast<std::uint16_t>(255 - t * 8),
                                             static_cast<std::uint16_t>(64 + t * 4)});
      if (alpha) png.samples.push_back(static_cast<std::uint16_t>(255 - t * 7));
    }
  return png;
}

// The fixture keeps samples in 16 bits although the values used here fit in 8, so each is
// narrowed. Expects three or four channels per pixel; with three, alpha becomes 255, as a reader
// would report an opaque image.
Bytes rgbaOf(const PngFixture& png) {
  Bytes out;
  const int channels = pngChannels(png.colourType);
  for (std::size_t i = 0; i < png.samples.size(); i += channels) {
    for (int c = 0; c < 3; ++c) out.push_back(static_cast<std::uint8_t>(png.samples[i + c]));
    out.push_back(channels == 4 ? static_cast<std::uint8_t>(png.samples[i + 3]) : 255);
  }
  return out;
}

// One decoded slice as R8G8B8A8.
Bytes sliceRgba(const ImageSlice& slice) {
  const auto w = static_cast<std::uint32_t>(slice.width), h = static_cast<std::uint32_t>(slice.height);
  // Block formats are decoded as a whole. The loop below handles only layouts with separate
  // pixels.
  if (slice.format == 71 || slice.format == 74 || slice.format == 77) return decodeBlocks(slice.format, slice.pixels, w, h);
  Bytes out;
  for (std::uint32_t y = 0; y < h; ++y) {
    // Rows are found by rowPitch, which may be larger than the bytes of the visible pixels.
    const std::uint8_t* row = slice.pixels + y * slice.rowPitch;
    for (std::uint32_t x = 0; x < w; ++x) {
      switch (slice.format) {
        case 28: case 29: out.insert(out.end(), row + 4 * x, row + 4 * x + 4); break;
        // Formats 87 and 91 store blue first, so red and blue change places. Formats 88 and 93 do
        // the same, but their fourth byte carries no alpha and is replaced by 255; format 61
        // repeats its one channel as grey.
        case 87: case 91: out.insert(out.end(), {row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]}); break;
        case 88: case 93: out.insert(out.end(), {row[4 * x + 2], row[4 * x + 1], row[4 * x], 255}); break;
        case 61: out.insert(out.end(), {row[x], row[x], row[x], 255}); break;
        // An unexpected format is recorded as a failure and gives an empty result, so the size
        // check in expectClose fails as well.
        default: ADD_FAILURE() << "format " << slice.format; return out;
      }
    }
  }
  return out;
}

// Largest and mean absolute channel difference.
void expectClose(const Bytes& actual, const Bytes& expected, int largest, double mean, const std::string& what) {
  // The sizes must agree before the loop, which indexes both arrays by the length of the first.
  ASSERT_EQ(actual.size(), expected.size()) << what;
  int worst = 0;
  double total = 0;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const int d = std::abs(int{actual[i]} - int{expected[i]});
    worst = std::max(worst, d);
    total += d;
  }
  // The two limits catch different errors: the largest difference finds a single wrong texel, the
  // mean a small shift spread over the whole image. Passing 0 for both demands identical bytes.
  EXPECT_LE(worst, largest) << what;
  EXPECT_LE(total / static_cast<double>(actual.size()), mean) << what;
}

class ImageToolCrossCheck : public ::testing::Test {
protected:
  void SetUp() override {
    folder_ = fixtureFolder("tools");
    // WIC is reached through COM, which has to be initialised on the thread that uses it; TearDown
    // makes the matching call.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  }
  void TearDown() override { CoUninitialize(); }

  std::string path(const std::string& name) const { return folder_ + "/" + name; }

  // Every DDS read goes into the fixture's one image, so slices from an earlier file must not be
  // used after the next call.
  HRESULT readDds(const std::string& name, ImageInfo& info) {
    return readDdsImage(widePath(path(name)).c_str(), 0, &info, image_);
  }

  std::string folder_;
  DecodedImage image_;
};

}  // namespace

TEST_F(ImageToolCrossCheck, ImageMagickDdsFiles) {
  if (!haveTool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  // The uncompressed rows allow no difference at all; the block formats get a limit for the worst
  // channel and one for the mean.
  const struct {
    const char* compression;
    bool alpha;
    std::uint32_t format;
    int largest;
    double mean;
  } cases[] = {
      {"dxt1", false, 71, 24, 4.0},
      {"dxt5", true, 77, 24, 4.0},
      {"none", false, 28, 0, 0.0},  // written as 24-bit RGB: expanded row by row
      {"none", true, 87, 0, 0.0},
  };
  for (const auto& c : cases) {
    const PngFixture source = rampSource(c.alpha);
    // Written again for each case, because the source has alpha in some and not in others.
    writeFixtureFile(path("source.png"), source.bytes());
    run("convert " + path("source.png") + " -define dds:compression=" + c.compression + " " + path("magick.dds"));
    ImageInfo info;
    const std::string what = std::string(c.compression) + (c.alpha ? " with alpha" : "");
    ASSERT_EQ(readDds("magick.dds", info), S_OK) << what;
    EXPECT_EQ(info.format, c.format) << what;
    // A side of 16 passes 16, 8, 4, 2 and 1, so level 4 checked below is the single-pixel one.
    EXPECT_EQ(info.mipLevels, 5u) << what;
    expectClose(sliceRgba(*image_.getSlice(0, 0, 0)), rgbaOf(source), c.largest, c.mean, what);
    EXPECT_EQ(image_.getSlice(4, 0, 0)->width, 1u) << what;
  }
}

TEST_F(ImageToolCrossCheck, NvcompressBlockFormatsAndMipChains) {
  if (!haveTool("nvcompress")) GTEST_SKIP() << "nvcompress is not installed";
  const struct {
    const char* option;
    std::uint32_t format;
    int largest;
    double mean;
  } cases[] = {// The tool's colour fit (it varies with the machine) leaves a few texels of a block further off.
               {"-bc1", 71, 64, 5.0}, {"-bc2", 74, 64, 5.0}, {"-bc3", 77, 64, 5.0}, {"-rgb", 87, 0, 0.0}};
  // One source with alpha serves every option, so it is written once before the loop.
  const PngFixture source = rampSource(true);
  writeFixtureFile(path("source.png"), source.bytes());
  Bytes opaque = rgbaOf(source);
  for (const auto& c : cases) {
    run(std::string("nvcompress ") + c.option + " " + path("source.png") + " " + path("nv.dds"));
    ImageInfo info;
    ASSERT_EQ(readDds("nv.dds", info), S_OK) << c.option;
    EXPECT_EQ(info.format, c.format) << c.option;
    ASSERT_EQ(info.mipLevels, 5u) << c.option;
    Bytes expected = rgbaOf(source);
    // The BC1 result is expected to be opaque, so the ramp's alpha is replaced by 255 before
    // comparing. The level 1 average below uses the same changed values.
    if (c.format == 71)
      for (std::size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
    expectClose(sliceRgba(*image_.getSlice(0, 0, 0)), expected, c.largest, c.mean, c.option);
    // Level 1 is the tool's 2 x 2 reduction of the ramp: close to the average of each quad.
    Bytes reduced;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        for (int ch = 0; ch < 4; ++ch) {
          int sum = 0;
          // k walks the quad, with k / 2 as the row and k % 2 as the column. For x = 1, y = 0 it
          // adds texels 2 and 3 of rows 0 and 1; the 16 is the source width and the 4 its
          // channels.
          for (int k = 0; k < 4; ++k) sum += expected[((2 * y + k / 2) * 16 + 2 * x + k % 2) * 4 + ch];
          // Adding 2 before dividing by 4 rounds to the nearest value instead of down.
          reduced.push_back(static_cast<std::uint8_t>((sum + 2) / 4));
        }
    // The limits are wider than for level 0, as the tool's reduction need not be this plain
    // average and compression error comes on top.
    expectClose(sliceRgba(*image_.getSlice(1, 0, 0)), reduced, c.largest + 16, c.mean + 8, std::string(c.option) + " level 1");
  }
}

TEST_F(ImageToolCrossCheck, NvidiaCubeMaps) {
  if (!haveTool("nvassemble") || !haveTool("nvcompress")) GTEST_SKIP() << "NVIDIA Texture Tools are not installed";
  std::string faces;
  Bytes colours;
  for (int f = 0; f < 6; ++f) {
    PngFixture face;
    face.width = 8;
    face.height = 8;
    face.colourType = 2;
    // Each face is one flat colour, from (0, 255, 96) for face 0 to (200, 55, 96) for face 5, so
    // faces in the wrong order can't pass.
    const std::uint16_t rgb[3] = {static_cast<std::uint16_t>(f * 40), static_cast<std::uint16_t>(255 - f * 40), 96};
    for (int p = 0; p < 64; ++p) face.samples.insert(face.samples.end(), rgb, rgb + 3);
    const std::string name = path("face" + std::to_string(f) + ".png");
    writeFixtureFile(name, face.bytes());
    // The order of names on the command line is the order of the faces in the cube, and colours is
    // filled in the same order.
    faces += " " + name;
    colours.insert(colours.end(), {static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]), 96, 255});
  }
  run("nvassemble -cube" + faces + " -o " + path("cube.dds"));
  ImageInfo info;
  ASSERT_EQ(readDds("cube.dds", info), S_OK);
  EXPECT_EQ(info.format, 88u);
  EXPECT_EQ(info.arraySize, 6u);
  EXPECT_TRUE(info.isCube());
  for (std::uint64_t f = 0; f < 6; ++f) {
    const Bytes face = sliceRgba(*image_.getSlice(0, f, 0));
    // One pixel stands for the face, since all 64 were written alike.
    EXPECT_EQ(Bytes(face.begin(), face.begin() + 4), Bytes(colours.begin() + 4 * f, colours.begin() + 4 * f + 4)) << f;
  }

  // Takes the cube file just made as its input, so this step depends on the one above.
  run("nvcompress -bc1 " + path("cube.dds") + " " + path("cube-bc1.dds"));
  ASSERT_EQ(readDds("cube-bc1.dds", info), S_OK);
  EXPECT_EQ(info.format, 71u);
  EXPECT_EQ(info.arraySize, 6u);
  // A side of 8 gives the levels 8, 4, 2 and 1.
  EXPECT_EQ(info.mipLevels, 4u);
  for (std::uint64_t f = 0; f < 6; ++f)
    for (std::uint64_t level = 0; level < 4; ++level) {
      const ImageSlice* slice = image_.getSlice(level, f, 0);
      ASSERT_NE(slice, nullptr);
      const Bytes pixels = sliceRgba(*slice);
      Bytes expected;
      // Averaging a flat colour leaves it flat, so every level should show the face's colour. The
      // small limits below leave room for BC1 storing its colours in 16 bits.
      for (std::size_t p = 0; p < pixels.size() / 4; ++p) expected.insert(expected.end(), colours.begin() + 4 * f, colours.begin() + 4 * f + 4);
      expectClose(pixels, expected, 8, 4.0, "face " + std::to_string(f) + " level " + std::to_string(level));
    }
}

TEST_F(ImageToolCrossCheck, ImageMagickPngsMatchLibpngsOwnReading) {
  if (!haveTool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  const PngFixture source = rampSource(true);
  writeFixtureFile(path("source.png"), source.bytes());
  // The same source is rewritten in several PNG layouts: with and without alpha, grey, palette and
  // interlaced.
  const struct {
    const char* what;
    const char* options;
  } cases[] = {
      {"RGBA", "-define png:color-type=6 -define png:bit-depth=8"},
      {"RGB", "-alpha off -define png:color-type=2 -define png:bit-depth=8"},
      {"grey", "-colorspace Gray -alpha off -define png:color-type=0 -define png:bit-depth=8"},
      {"grey + alpha", "-colorspace Gray -define png:color-type=4 -define png:bit-depth=8"},
      {"palette", "-colors 64 -alpha off -define png:color-type=3"},
      {"interlaced RGBA", "-interlace PNG -define png:color-type=6"},
  };
  for (const auto& c : cases) {
    run("convert " + path("source.png") + " " + c.options + " " + path("magick.png"));
    png_image reference{};
    // libpng checks the version before it reads anything, so it must be set on the zeroed
    // structure first.
    reference.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&reference, path("magick.png").c_str())) << c.what;
    // The format is chosen after the header is read and before the size is taken, because
    // PNG_IMAGE_SIZE depends on it as well as on the image's width and height.
    reference.format = PNG_FORMAT_RGBA;
    Bytes expected(PNG_IMAGE_SIZE(reference));
    // A row stride of 0 asks for tightly packed rows, which is also how sliceRgba returns its
    // pixels.
    ASSERT_TRUE(png_image_finish_read(&reference, nullptr, expected.data(), 0, nullptr)) << c.what;

    ImageInfo info;
    ASSERT_EQ(readWicImage(widePath(path("magick.png")).c_str(), 0, &info, image_), S_OK) << c.what;
    // Both sides are RGBA by now, whatever layout the PNG had, and the zero limits require every
    // byte to match.
    expectClose(sliceRgba(*image_.getSlice(0, 0, 0)), expected, 0, 0.0, c.what);
  }
}
