/*
 * Writes small DDS and PNG files into a data directory, loads them through the two texture loaders
 * and checks the GPU resource, the console line, the cache entry or the exit message that follows.
 * Each test writes its files first and then asks for them by bare name; the loaders put the
 * data//textures// prefix in front. The global textureCache outlives a single test, so the fixture
 * empties it both before and after each one.
 */
#include "toolkit/TextureCache.h"

#include "engine/GpuResource.h"
#include "tests/engine/ScreenFixture.h"
#include "tests/support/DebugObjectName.h"
#include "tests/toolkit/DataDirFixture.h"
#include "tests/toolkit/TextureFiles.h"
#include "platform/WicImaging.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using ::testing::HasSubstr;

constexpr std::uint32_t kDxgiBgra8 = 87;
constexpr std::uint32_t kDxgiBc3 = 77;

class TextureCacheTest : public DataDirFixture<ScreenTest> {
protected:
  // SUCCEEDED also accepts S_FALSE, which CoInitializeEx returns when an earlier test has already
  // set up COM on this thread.
  void SetUp() override {
    DataDirFixture<ScreenTest>::SetUp();
    // The program's entry point does this for the imaging component.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    textureCache.clear();
  }
  // Reverse order of SetUp: the cache entries go before the base fixture is taken down.
  void TearDown() override {
    textureCache.clear();
    DataDirFixture<ScreenTest>::TearDown();
  }

  // The loader is a parameter so that both loaders can be checked for the same announcement. The
  // texture comes back through the reference, the printed text as the result.
  static std::string loadCapturingStdout(GpuResource*& texture, GpuResource* (*loader)(Adapter*, const char*),
                                         const char* name) {
    ::testing::internal::CaptureStdout();
    texture = loader(adapter(), name);
    // Text still held in the stdio buffer has to reach the redirected stream before the capture
    // ends.
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST_F(TextureCacheTest, LoadsOnceAndAnnouncesOnlyTheMiss) {
  // A six-face 8 x 8 cube of BGRA texels.
  writeFile("data/textures/blue1024_nohdr.dds", ddsFile(kDxgiBgra8, 8, 8, 1, true, std::vector<std::uint8_t>(6 * 256, 0x40)));
  GpuResource* first = nullptr;
  GpuResource* second = nullptr;
  EXPECT_EQ(loadCapturingStdout(first, loadTexture, "blue1024_nohdr.dds"), "LOAD TEXTURE: <blue1024_nohdr.dds>\n");
  // The second request must be answered from the cache: no output, and the same pointer as the
  // first.
  EXPECT_EQ(loadCapturingStdout(second, loadTexture, "blue1024_nohdr.dds"), "");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first->desc.flags, 0x10101u);
  EXPECT_EQ(first->desc.format, 0x10207u);
  EXPECT_EQ(first->desc.arraySize, 6);
  EXPECT_EQ(debugObjectName(first->resource.get()), "data//textures//blue1024_nohdr.dds");
  // A cube flag lost on the way would still give six slices, but the view would be a 2D array
  // instead of a cube.
  ID3D11ShaderResourceView* view = first->shaderResourceView();
  ASSERT_NE(view, nullptr);
  D3D11_SHADER_RESOURCE_VIEW_DESC viewDesc{};
  view->GetDesc(&viewDesc);
  EXPECT_EQ(viewDesc.ViewDimension, D3D11_SRV_DIMENSION_TEXTURECUBE);

  // Releasing keeps the key and nulls the value, so code that walks the cache afterwards meets
  // null entries.
  releaseTextures();
  ASSERT_EQ(textureCache.size(), 1u);
  EXPECT_EQ(textureCache.begin()->second, nullptr);
}

// Levels below 4 x 4 texels still take a whole block, so the chain has 16 + 4 + 1 + 1 + 1 = 23
// blocks, or 368 bytes.
TEST_F(TextureCacheTest, BlockCompressedMipChainKeepsItsLevels) {
  // 16 x 16 BC3: 4 x 4, 2 x 2 and three 1 x 1 block levels of 16 bytes a block.
  writeFile("data/textures/chain.dds", ddsFile(kDxgiBc3, 16, 16, 5, false, std::vector<std::uint8_t>(368, 0)));
  GpuResource* texture = loadTexture(adapter(), "chain.dds");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->desc.format, 0x11304u);
  EXPECT_EQ(texture->desc.mipLevels, 5);
  EXPECT_EQ(texture->desc.width, 16);
}

TEST_F(TextureCacheTest, PngBecomesAOneLevelBgraTextureOfItsPixels) {
  std::vector<std::uint8_t> rgba;
  // Only red varies, from 0 to 240, so a swap of red and blue or a wrong texel order shows up.
  for (std::uint8_t i = 0; i < 16; ++i) rgba.insert(rgba.end(), {static_cast<std::uint8_t>(16 * i), 0x20, 0x80, 0xFF});
  writeFile("data/textures/card.png", pngFile(4, 4, rgba));
  GpuResource* texture = nullptr;
  EXPECT_EQ(loadCapturingStdout(texture, loadImageTexture, "card.png"), "LOAD TEXTURE: <card.png>\n");
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->desc.format, 0x10207u);
  EXPECT_EQ(texture->desc.mipLevels, 1);
  EXPECT_EQ(texture->desc.width, 4);
  EXPECT_EQ(texture->desc.height, 4);
  // Texels as stored: B, G, R, A bytes.
  const std::vector<std::uint32_t> texels = readPixels(texture);
  ASSERT_EQ(texels.size(), 16u);
  // B, G, R, A bytes read as a little-endian word give 0xAARRGGBB: texel 3 has red 0x30 and is
  // 0xFF302080.
  for (std::uint32_t i = 0; i < 16; ++i) EXPECT_EQ(texels[i], 0xFF002080u | (16 * i) << 16) << i;
  // Both loaders share the key of the bare name.
  EXPECT_EQ(loadTexture(adapter(), "card.png"), texture);
}

using TextureCacheDeathTest = TextureCacheTest;

TEST_F(TextureCacheDeathTest, UndecodableFilesEndTheProgramNamingFileAndReason) {
  // In this style the child process runs the test again from its start, fixture and file writing
  // included, instead of going on from a fork that lacks the other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::vector<std::uint8_t> white(4 * 4 * 4, 0xFF);
  writeFile("data/textures/srgb.png", pngFile(4, 4, white, true));
  writeFile("data/textures/rgba8.dds", ddsFile(28, 4, 4, 1, false, white));
  // 6 x 6 texels round up to 2 x 2 blocks, 64 bytes, so the data is long enough and just the size
  // can be refused.
  writeFile("data/textures/odd.dds", ddsFile(kDxgiBc3, 6, 6, 1, false, std::vector<std::uint8_t>(64, 0)));
  writeFile("data/textures/broken.dds", std::vector<std::uint8_t>{'D', 'D', 'S', ' ', 1, 2});
  writeFile("data/textures/noise.png", std::vector<std::uint8_t>(64, 0x5A));
  // A directory under an image's name exists but cannot be opened as a file, which gives the
  // access error.
  std::filesystem::create_directory("data/textures/folder.png");
  const struct {
    bool image;
    const char* name;
    const char* reason;
  } cases[] = {
      {false, "missing.dds", "Failed to load texture <data//textures//missing.dds>: 0x80070002 (file not found)"},
      {false, "broken.dds",
       "Failed to load texture <data//textures//broken.dds>: 0x80004005 (the file is truncated or its data is damaged)"},
      {true, "noise.png",
       "Failed to load texture <data//textures//noise.png>: 0x88982F50 (not an image file of a known kind)"},
      {true, "folder.png", "Failed to load texture <data//textures//folder.png>: 0x80070005 (access denied)"},
      {false, "rgba8.dds", "Failed to load texture <data//textures//rgba8.dds>: unsupported DXGI format 28"},
      {false, "odd.dds", "block-compressed size not a multiple of 4"},
      {true, "srgb.png", "Failed to load texture <data//textures//srgb.png>: unsupported DXGI format 91"},
  };
  for (const auto& c : cases) {
    // Every case exits in a child of its own, so the loop goes on; the reason is searched for in
    // the child's stderr.
    EXPECT_EXIT((c.image ? loadImageTexture : loadTexture)(adapter(), c.name), ::testing::ExitedWithCode(1),
                HasSubstr(c.reason))
        << c.name;
  }
}

}  // namespace
