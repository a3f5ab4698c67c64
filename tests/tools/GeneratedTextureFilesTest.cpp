// Checks the texture files the build wrote into data/textures.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/ScratchFolder.h"
#include "tests/tools/ExternalTool.h"
#include "tests/tools/IffChunks.h"
#include "tools/meshgen/ContactSheet.h"
#include "tools/toolsupport/PngFile.h"

namespace {

std::string texturePath(const std::string& name) {
  return std::string(HALVANE_SOURCE_DIR) + "/data/textures/" + name;
}

// DDS fields are little-endian, while readU4 serves the big-endian IFF and PNG numbers. at()
// throws on a file that is too short, which gtest reports as a failure.
uint32_t littleU4(const std::vector<uint8_t>& data, size_t offset) {
  return static_cast<uint32_t>(data.at(offset)) | static_cast<uint32_t>(data.at(offset + 1)) << 8 |
         static_cast<uint32_t>(data.at(offset + 2)) << 16 | static_cast<uint32_t>(data.at(offset + 3)) << 24;
}

constexpr size_t cubeEdge = 1024;
// From 1024 down to 1 by halving: ten steps, eleven levels.
constexpr size_t cubeMips = 11;

// Bytes of one face with all its levels at four bytes a texel: 4194304 + 1048576 + ... + 4 =
// 5592404. The other tests use it as the distance between faces.
size_t faceBytes() {
  size_t bytes = 0;
  for (size_t mip = 0; mip < cubeMips; ++mip) bytes += (cubeEdge >> mip) * (cubeEdge >> mip) * 4;
  return bytes;
}

TEST(SkyCubeMap, HasAClassicCubeHeaderOfSixFacesWithFullMipChains) {
  std::vector<uint8_t> bytes = readWholeFile(texturePath("blue1024_nohdr.dds"));
  // 4 bytes of magic and a 124-byte header; the exact size leaves no room for a DX10 extension or
  // trailing data.
  ASSERT_EQ(bytes.size(), 128 + 6 * faceBytes());
  EXPECT_EQ(littleU4(bytes, 0), 0x20534444u);
  EXPECT_EQ(littleU4(bytes, 4), 124u);
  EXPECT_EQ(littleU4(bytes, 12), cubeEdge);
  EXPECT_EQ(littleU4(bytes, 16), cubeEdge);
  EXPECT_EQ(littleU4(bytes, 28), cubeMips);
  EXPECT_EQ(littleU4(bytes, 76), 32u);
  EXPECT_EQ(littleU4(bytes, 80), 0x41u);  // RGB | ALPHAPIXELS: B8G8R8A8, not X8R8G8B8
  EXPECT_EQ(littleU4(bytes, 88), 32u);
  // Red in bits 16 to 23 puts the bytes in the order B, G, R, A, on which the pixel test below
  // relies.
  EXPECT_EQ(littleU4(bytes, 92), 0x00ff0000u);
  EXPECT_EQ(littleU4(bytes, 96), 0x0000ff00u);
  EXPECT_EQ(littleU4(bytes, 100), 0x000000ffu);
  EXPECT_EQ(littleU4(bytes, 104), 0xff000000u);
  // The cube flag 0x200 together with the six face flags 0x400 to 0x8000.
  EXPECT_EQ(littleU4(bytes, 112), 0xFE00u);
}

TEST(SkyCubeMap, ReadsBackThroughIndependentTools) {
  std::string output;
  // nvddsinfo and, further down, ImageMagick's identify have to be on the path; without them the
  // test fails and is not skipped.
  ASSERT_TRUE(runCommand("nvddsinfo '" + texturePath("blue1024_nohdr.dds") + "' 2>&1", output)) << output;
  for (const char* fact : {"Width: 1024", "Height: 1024", "Mipmap count: 11", "DDSCAPS2_CUBEMAP_ALL_FACES",
                           "Bit count: 32", "Alpha mask: 0xFF000000"})
    EXPECT_NE(output.find(fact), std::string::npos) << fact << "\n" << output;
  // [0] picks the first image of the file, so a single line describes it.
  ASSERT_TRUE(runCommand("identify '" + texturePath("blue1024_nohdr.dds") + "[0]' 2>&1", output)) << output;
  EXPECT_NE(output.find("DDS 1024x1024"), std::string::npos) << output;
}

TEST(SkyCubeMap, IsABlueSkyWithBrighterRegionsAndOpaqueAlpha) {
  std::vector<uint8_t> bytes = readWholeFile(texturePath("blue1024_nohdr.dds"));
  // The loops below index the bytes without checks, so a wrong size has to stop the test here.
  ASSERT_EQ(bytes.size(), 128 + 6 * faceBytes());
  double blue = 0;
  double red = 0;
  int brightest = 0;
  for (size_t face = 0; face < 6; ++face) {
    size_t top = 128 + face * faceBytes();
    // Every seventh texel is enough. 1024 is no multiple of 7, so the sampled columns shift from
    // row to row.
    for (size_t i = 0; i < cubeEdge * cubeEdge; i += 7) {
      const uint8_t* pixel = &bytes[top + i * 4];
      ASSERT_EQ(pixel[3], 255);
      blue += pixel[0];
      red += pixel[2];
      brightest = std::max(brightest, pixel[0] + pixel[1] + pixel[2]);
    }
  }
  EXPECT_GT(blue, 1.5 * red);
  // The sum of three channels can reach 765; at least one sample must be above 720, close to
  // white.
  EXPECT_GT(brightest, 3 * 240);
  // The last mip of each face is one texel: the face's average, not black.
  for (size_t face = 0; face < 6; ++face) {
    // Faces follow one another, each from its largest level to its smallest, so the last four
    // bytes of a face are its 1 x 1 level.
    const uint8_t* last = &bytes[128 + (face + 1) * faceBytes() - 4];
    EXPECT_GT(last[0], 20) << "face " << face;
  }
}

// The PNG chunk types of a file, in order.
std::vector<std::string> pngChunkTypes(const std::vector<uint8_t>& bytes) {
  std::vector<std::string> types;
  size_t at = 8;
  // Starts behind the 8-byte signature. Length, type and checksum take 12 bytes around the data:
  // the header chunk at 8 with 13 data bytes leads to 33. A length that points past the end
  // finishes the loop after its type has been noted.
  while (at + 12 <= bytes.size()) {
    uint32_t length = readU4(bytes, at);
    types.emplace_back(bytes.begin() + static_cast<long>(at) + 4, bytes.begin() + static_cast<long>(at) + 8);
    at += 12 + static_cast<size_t>(length);
  }
  return types;
}

struct CardLimits {
  int minWidth, maxWidth, minHeight, maxHeight;
};

// Inclusive pixel limits. A card not named here gets the last set, so a new large card needs an
// entry of its own.
CardLimits limitsFor(const std::string& name) {
  if (name == "greetings.png") return {400, 800, 5200, 5400};
  if (name == "durnel.png" || name == "halvane.png" || name == "SEEYOU.png") return {600, 1200, 150, 400};
  return {250, 700, 100, 200};
}

class Card : public testing::TestWithParam<std::string> {};

TEST_P(Card, IsPlainEightBitRgbaWithoutColourSpaceChunks) {
  std::vector<uint8_t> bytes = readWholeFile(texturePath(GetParam()));
  // Signature and header chunk take 33 bytes, so offsets 24 and 25 are sure to exist.
  ASSERT_GT(bytes.size(), 33u) << "missing " << GetParam();
  EXPECT_EQ(bytes[24], 8) << "bit depth";
  EXPECT_EQ(bytes[25], 6) << "colour type";
  std::vector<std::string> types = pngChunkTypes(bytes);
  // TextureCacheTest shows that an sRGB chunk alone makes loadImageTexture end the program.
  for (const char* unwanted : {"sRGB", "gAMA", "iCCP", "cHRM", "PLTE", "tRNS"})
    EXPECT_EQ(std::count(types.begin(), types.end(), unwanted), 0) << unwanted;
}

TEST_P(Card, HasTextInsideATransparentBorder) {
  datagen::RgbaImage image;
  ASSERT_TRUE(datagen::readPngAsRgba(texturePath(GetParam()), image));
  CardLimits limits = limitsFor(GetParam());
  EXPECT_GE(image.width, limits.minWidth);
  EXPECT_LE(image.width, limits.maxWidth);
  EXPECT_GE(image.height, limits.minHeight);
  EXPECT_LE(image.height, limits.maxHeight);
  // The outermost rows and columns must be fully transparent. ASSERT stops at the first bad pixel
  // instead of reporting thousands.
  for (int x = 0; x < image.width; ++x) {
    ASSERT_EQ(image.at(x, 0)[3], 0);
    ASSERT_EQ(image.at(x, image.height - 1)[3], 0);
  }
  for (int y = 0; y < image.height; ++y) {
    ASSERT_EQ(image.at(0, y)[3], 0);
    ASSERT_EQ(image.at(image.width - 1, y)[3], 0);
  }
  size_t opaqueWhite = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.at(x, y);
      // Half-transparent edge pixels of the letters are left out; only solid white counts as text.
      if (p[3] == 255 && p[0] > 240 && p[1] > 240 && p[2] > 240) ++opaqueWhite;
    }
  EXPECT_GT(opaqueWhite, 500u);
}

INSTANTIATE_TEST_SUITE_P(Files, Card, testing::ValuesIn(meshgen::cardFileNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param.substr(0, info.param.find('.'));
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

TEST(TextureFiles, GeneratorWritesTheSameBytesEveryRun) {
  const ScratchFolder first("first");
  const ScratchFolder second("second");
  std::string program = std::string(HALVANE_BINARY_DIR) + "/tools/texgen/texgen --out ";
  std::string output;
  ASSERT_TRUE(runCommand(program + "'" + first.path().string() + "'", output)) << output;
  ASSERT_TRUE(runCommand(program + "'" + second.path().string() + "'", output)) << output;
  std::vector<std::string> names = meshgen::cardFileNames();
  // The sky cube is not among the card names but is written by the same program.
  names.push_back("blue1024_nohdr.dds");
  for (const std::string& name : names) {
    std::vector<uint8_t> bytes = readWholeFile(first.file(name));
    // Two empty results would compare equal, so equality alone would not show that the program
    // wrote the file.
    EXPECT_FALSE(bytes.empty()) << name;
    EXPECT_TRUE(bytes == readWholeFile(second.file(name))) << name;
  }
}

}  // namespace
