// Files written by independent tools (ImageMagick's convert, NVIDIA Texture Tools) decode to the
// pixels the tools were given, exactly for uncompressed layouts; block-compressed levels decode as
// ImageMagick's own decoder reads the same blocks. PNGs that ImageMagick writes decode to what
// libpng's simplified reader gives.

#include "BlockDecoder.h"
#include "DdsFixture.h"
#include "PngFixture.h"

#include "engine/DdsReader.h"
#include "engine/WicReader.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The shell's "command -v" succeeds only if the name can be run, and its output is discarded.
// Tests call this first and skip themselves when a tool is absent.
bool haveTool(const char* name) {
  return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

// A file that cannot be opened gives an empty vector and no failure here; the size check in
// expectClose then reports it.
Bytes readFixtureFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A fatal assertion leaves only this function. The caller goes on after a failed command, with the
// failure and the command line already recorded.
void run(const std::string& command) {
  ASSERT_EQ(std::system((command + " >/dev/null 2>&1").c_str()), 0) << command;
}

// A 16 x 16 diagonal ramp along one line of colours, which block compression keeps close.
PngFixture rampSource(bool alpha) {
  PngFixture png;
  png.width = 16;
  png.height = 16;
  // PNG colour type 6 is RGB with alpha, and 2 is RGB alone.
  png.colourType = alpha ? 6 : 2;
  for (std::uint16_t y = 0; y < 16; ++y)
    for (std::uint16_t x = 0; x < 16; ++x) {
      // t runs from 0 to 30, so every channel stays within 8 bits: red reaches 240, green falls to
      // 15, blue reaches 184 and alpha falls to 45.
      const auto t = static_cast<std::uint16_t>(x + y);
      png.samples.insert(png.samples.end(), {static_cast<std::uint16_t>(t * 8), static_cast<std::uint16_t>(255 - t * 8),
                                             static_cast<std::uint16_t>(64 + t * 4)});
      if (alpha) png.samples.push_back(static_cast<std::uint16_t>(255 - t * 7));
    }
  return png;
}

// Narrows the fixture's 16-bit samples to bytes and adds an alpha of 255 where there is none. It
// reads three colour samples per pixel, so it suits only images with three or four channels.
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
  // The numbers are DXGI_FORMAT values: 71, 74 and 77 are BC1, BC2 and BC3. Those have no pixel
  // rows to walk, so the block decoder handles the whole slice.
  if (slice.format == 71 || slice.format == 74 || slice.format == 77) return decodeBlocks(slice.format, slice.pixels, w, h);
  Bytes out;
  for (std::uint32_t y = 0; y < h; ++y) {
    // Rows are found by rowPitch and not by width, since a row may take more bytes than its pixels
    // need.
    const std::uint8_t* row = slice.pixels + y * slice.rowPitch;
    for (std::uint32_t x = 0; x < w; ++x) {
      switch (slice.format) {
        case 28: case 29: out.insert(out.end(), row + 4 * x, row + 4 * x + 4); break;
        // These two store blue first, so bytes 2, 1, 0 are taken to give red, green, blue.
        case 87: case 91: out.insert(out.end(), {row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]}); break;
        // The fourth byte of a BGRX pixel carries no meaning, so alpha is set to 255 and the byte
        // is ignored.
        case 88: case 93: out.insert(out.end(), {row[4 * x + 2], row[4 * x + 1], row[4 * x], 255}); break;
        case 61: out.insert(out.end(), {row[x], row[x], row[x], 255}); break;
        // The output so far is returned short, so a later size comparison fails as well.
        default: ADD_FAILURE() << "format " << slice.format; return out;
      }
    }
  }
  return out;
}

// Largest and mean absolute channel difference.
void expectClose(const Bytes& actual, const Bytes& expected, int largest, double mean, const std::string& what) {
  // Checked first and fatally, because the loop indexes both arrays by the length of the first.
  ASSERT_EQ(actual.size(), expected.size()) << what;
  int worst = 0;
  double total = 0;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const int d = std::abs(int{actual[i]} - int{expected[i]});
    worst = std::max(worst, d);
    total += d;
  }
  EXPECT_LE(worst, largest) << what;
  // Two empty images divide 0 by 0; the result is not a number, the comparison is false and the
  // check fails. Nothing decoded therefore never counts as a match. With both bounds at 0 the
  // images must be equal.
  EXPECT_LE(total / static_cast<double>(actual.size()), mean) << what;
}

class ImageToolCrossCheck : public ::testing::Test {
protected:
  void SetUp() override {
    // The WIC reader goes through COM, which must be started on the calling thread. SUCCEEDED also
    // accepts S_FALSE, the answer when COM was already running there, and that too needs the
    // CoUninitialize in TearDown.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  }
  void TearDown() override { CoUninitialize(); }

  std::string path(const std::string& name) const { return folder_ + "/" + name; }

  // Decodes into image_, the one image of the fixture, so the checks that follow concern the file
  // read last.
  HRESULT readDds(const std::string& name, ImageInfo& info) {
    return readDdsImage(widePath(path(name)).c_str(), 0, &info, image_);
  }

  ScratchFolder scratch_;
  // Initialised from scratch_, which must stay declared before it because members are built in
  // order of declaration.
  const std::string folder_ = scratch_.path().string();
  DecodedImage image_;
};

// The layout of a block-compressed file's chains, worked out from its header independently of
// the reader: one chain of levels per face (or array item), one after the other.
struct BlockLayout {
  const char* fourCc;
  std::uint32_t blockSize;
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t mipLevels;

  // Each level halves the size but never goes below 1: a width of 16 gives 16, 8, 4, 2, 1.
  std::uint32_t levelWidth(std::uint32_t level) const { return std::max(1u, width >> level); }
  std::uint32_t levelHeight(std::uint32_t level) const { return std::max(1u, height >> level); }
  std::size_t levelSize(std::uint32_t level) const {
    // Sizes round up to whole 4 x 4 blocks, so a 1 x 1 level still takes a full block. With 8-byte
    // blocks a 16 x 16 image needs 128, 32, 8, 8 and 8 bytes.
    return std::size_t{(levelWidth(level) + 3) / 4} * ((levelHeight(level) + 3) / 4) * blockSize;
  }
  std::size_t offset(std::uint32_t face, std::uint32_t level) const {
    // The "DDS " mark takes 4 bytes and the header 124. The files checked here carry a plain
    // FourCC and no further header.
    constexpr std::size_t kHeaderSize = 128;
    std::size_t chain = 0, within = 0;
    for (std::uint32_t l = 0; l < mipLevels; ++l) {
      if (l < level) within += levelSize(l);
      chain += levelSize(l);
    }
    // For an 8 x 8 cube with 8-byte blocks and 4 levels, a chain is 32 + 8 + 8 + 8 = 56 bytes.
    // Face 2, level 1 then starts at 128 + 2 * 56 + 32 = 272.
    return kHeaderSize + face * chain + within;
  }
};

// One level of one face as ImageMagick decodes it: its blocks are cut from the file and decoded
// as a file of their own (ImageMagick reads only the first level of the first face).
Bytes magickLevel(const std::string& folder, const Bytes& file, const BlockLayout& layout, std::uint32_t face,
                  std::uint32_t level) {
  const std::size_t offset = layout.offset(face, level), size = layout.levelSize(level);
  // Tested before the iterators below are formed, since they must not pass the end of the vector.
  // The empty result also fails the caller's size comparison.
  if (offset + size > file.size()) {
    ADD_FAILURE() << "face " << face << " level " << level << " lies past the end of the file";
    return {};
  }
  // Both names are reused on every call, so each level overwrites the files of the one before.
  const std::string single = folder + "/level.dds", raw = folder + "/level.rgba";
  const Bytes blocks(file.begin() + static_cast<std::ptrdiff_t>(offset),
                     file.begin() + static_cast<std::ptrdiff_t>(offset + size));
  writeFixtureFile(single,
                   DdsFixture(layout.levelWidth(level), layout.levelHeight(level)).fourCc(layout.fourCc).pixels(blocks).bytes());
  // The "rgba:" output is bare pixel data with no header, four bytes per pixel at depth 8, which
  // is the layout sliceRgba produces.
  run("convert " + single + " -depth 8 rgba:" + raw);
  return readFixtureFile(raw);
}

// Every level of every face decodes as the independent decoder decodes the same blocks, up to one
// step of rounding in the colour interpolation.
void expectLevelsAsMagickDecodes(const std::string& folder, const std::string& file, const DecodedImage& image,
                                 const BlockLayout& layout, std::uint32_t faces, const std::string& what) {
  const Bytes bytes = readFixtureFile(file);
  for (std::uint32_t face = 0; face < faces; ++face)
    for (std::uint32_t level = 0; level < layout.mipLevels; ++level) {
      const ImageSlice* slice = image.getSlice(level, face, 0);
      // A missing slice ends the whole comparison, because it is dereferenced on the next line.
      ASSERT_NE(slice, nullptr) << what;
      expectClose(sliceRgba(*slice), magickLevel(folder, bytes, layout, face, level), 1, 1.0,
                  what + " face " + std::to_string(face) + " level " + std::to_string(level));
    }
}

}  // namespace

TEST_F(ImageToolCrossCheck, ImageMagickDdsFiles) {
  if (!haveTool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  // A null fourCc marks the uncompressed cases. It selects a tolerance of zero and leaves out the
  // block-by-block comparison.
  const struct {
    const char* compression;
    bool alpha;
    std::uint32_t format;
    const char* fourCc;
    std::uint32_t blockSize;
  } cases[] = {
      {"dxt1", false, 71, "DXT1", 8},
      {"dxt5", true, 77, "DXT5", 16},
      {"none", false, 28, nullptr, 0},  // written as 24-bit RGB: expanded row by row
      {"none", true, 87, nullptr, 0},
  };
  for (const auto& c : cases) {
    const PngFixture source = rampSource(c.alpha);
    writeFixtureFile(path("source.png"), source.bytes());
    run("convert " + path("source.png") + " -define dds:compression=" + c.compression + " " + path("magick.dds"));
    ImageInfo info;
    const std::string what = std::string(c.compression) + (c.alpha ? " with alpha" : "");
    ASSERT_EQ(readDds("magick.dds", info), S_OK) << what;
    EXPECT_EQ(info.format, c.format) << what;
    // A 16 x 16 image halves to 1 x 1 in five levels, and level 4 is the last.
    EXPECT_EQ(info.mipLevels, 5u) << what;
    EXPECT_EQ(image_.getSlice(4, 0, 0)->width, 1u) << what;
    // Exact where nothing is compressed; else as ImageMagick decodes its own blocks, with the
    // source only as a sanity bound.
    expectClose(sliceRgba(*image_.getSlice(0, 0, 0)), rgbaOf(source), c.fourCc ? 128 : 0, c.fourCc ? 16.0 : 0.0, what);
    if (c.fourCc)
      expectLevelsAsMagickDecodes(folder_, path("magick.dds"), image_, {c.fourCc, c.blockSize, 16, 16, static_cast<std::uint32_t>(info.mipLevels)}, 1,
                                  what);
  }
}

TEST_F(ImageToolCrossCheck, NvcompressBlockFormatsAndMipChains) {
  if (!haveTool("nvcompress")) GTEST_SKIP() << "nvcompress is not installed";
  if (!haveTool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  const struct {
    const char* option;
    std::uint32_t format;
    const char* fourCc;
    std::uint32_t blockSize;
  } cases[] = {{"-bc1", 71, "DXT1", 8}, {"-bc2", 74, "DXT3", 16}, {"-bc3", 77, "DXT5", 16}, {"-rgb", 87, nullptr, 0}};
  const PngFixture source = rampSource(true);
  writeFixtureFile(path("source.png"), source.bytes());
  for (const auto& c : cases) {
    run(std::string("nvcompress ") + c.option + " " + path("source.png") + " " + path("nv.dds"));
    ImageInfo info;
    ASSERT_EQ(readDds("nv.dds", info), S_OK) << c.option;
    EXPECT_EQ(info.format, c.format) << c.option;
    // Fatal here, since the level count becomes part of the layout used to find each level in the
    // file.
    ASSERT_EQ(info.mipLevels, 5u) << c.option;
    Bytes expected = rgbaOf(source);
    // The BC1 result is expected to be opaque, so the source alpha is replaced by 255. Left alone,
    // the lowest source alpha of 45 would differ by 210 and break the bound of 128.
    if (c.format == 71)
      for (std::size_t i = 3; i < expected.size(); i += 4) expected[i] = 255;
    // Against the source only as a sanity bound: how close the tool compresses is its own affair.
    expectClose(sliceRgba(*image_.getSlice(0, 0, 0)), expected, c.fourCc ? 128 : 0, c.fourCc ? 16.0 : 0.0, c.option);
    if (c.fourCc)
      expectLevelsAsMagickDecodes(folder_, path("nv.dds"), image_, {c.fourCc, c.blockSize, 16, 16, static_cast<std::uint32_t>(info.mipLevels)}, 1,
                                  c.option);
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
    // Each face has a single colour, 40 steps from its neighbour in red and green, so a swapped or
    // repeated face shows up.
    const std::uint16_t rgb[3] = {static_cast<std::uint16_t>(f * 40), static_cast<std::uint16_t>(255 - f * 40), 96};
    for (int p = 0; p < 64; ++p) face.samples.insert(face.samples.end(), rgb, rgb + 3);
    const std::string name = path("face" + std::to_string(f) + ".png");
    writeFixtureFile(name, face.bytes());
    faces += " " + name;
    colours.insert(colours.end(), {static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]), 96, 255});
  }
  run("nvassemble -cube" + faces + " -o " + path("cube.dds"));
  ImageInfo info;
  ASSERT_EQ(readDds("cube.dds", info), S_OK);
  // 88 is the BGRX format without alpha, so the 255 in the expected colours matches what sliceRgba
  // fills in.
  EXPECT_EQ(info.format, 88u);
  EXPECT_EQ(info.arraySize, 6u);
  EXPECT_TRUE(info.isCube());
  for (std::uint64_t f = 0; f < 6; ++f) {
    const Bytes face = sliceRgba(*image_.getSlice(0, f, 0));
    // One pixel is enough for a face of one colour. Four bytes per face put face f at offset 4 *
    // f.
    EXPECT_EQ(Bytes(face.begin(), face.begin() + 4), Bytes(colours.begin() + 4 * f, colours.begin() + 4 * f + 4)) << f;
  }

  run("nvcompress -bc1 " + path("cube.dds") + " " + path("cube-bc1.dds"));
  ASSERT_EQ(readDds("cube-bc1.dds", info), S_OK);
  EXPECT_EQ(info.format, 71u);
  EXPECT_EQ(info.arraySize, 6u);
  // 8 x 8 gives four levels: 8, 4, 2 and 1.
  EXPECT_EQ(info.mipLevels, 4u);
  expectLevelsAsMagickDecodes(folder_, path("cube-bc1.dds"), image_, {"DXT1", 8, 8, 8, static_cast<std::uint32_t>(info.mipLevels)}, 6, "cube");
  // A loose sanity bound against the faces' colours.
  for (std::uint64_t f = 0; f < 6; ++f) {
    const Bytes pixels = sliceRgba(*image_.getSlice(0, f, 0));
    Bytes expected;
    for (std::size_t p = 0; p < pixels.size() / 4; ++p) expected.insert(expected.end(), colours.begin() + 4 * f, colours.begin() + 4 * f + 4);
    // The bound of 32 is below the 40 steps between neighbouring faces, so wrong face order still
    // fails despite compression loss.
    expectClose(pixels, expected, 32, 16.0, "face " + std::to_string(f));
  }
}

TEST_F(ImageToolCrossCheck, ImageMagickPngsMatchLibpngsOwnReading) {
  if (!haveTool("convert")) GTEST_SKIP() << "ImageMagick is not installed";
  const PngFixture source = rampSource(true);
  writeFixtureFile(path("source.png"), source.bytes());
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
    reference.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&reference, path("magick.png").c_str())) << c.what;
    // The begin call fills in the file's own format. Setting RGBA afterwards makes libpng convert
    // grey, palette and RGB images, and it must come before PNG_IMAGE_SIZE, which computes the
    // buffer size from the format.
    reference.format = PNG_FORMAT_RGBA;
    Bytes expected(PNG_IMAGE_SIZE(reference));
    ASSERT_TRUE(png_image_finish_read(&reference, nullptr, expected.data(), 0, nullptr)) << c.what;

    ImageInfo info;
    ASSERT_EQ(readWicImage(widePath(path("magick.png")).c_str(), 0, &info, image_), S_OK) << c.what;
    // No difference is allowed: PNG is lossless, and both readers start from the same file.
    expectClose(sliceRgba(*image_.getSlice(0, 0, 0)), expected, 0, 0.0, c.what);
  }
}
