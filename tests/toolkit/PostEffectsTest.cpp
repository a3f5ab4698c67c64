#include "tests/toolkit/PostFixture.h"
#include "toolkit/PassSetup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using PostEffects = PostTest;

// The test Screen's size.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// A picture with something in every channel: a different colour at every pixel.
std::vector<std::uint32_t> busyPicture() {
  std::vector<std::uint32_t> texels(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      texels[y * kWidth + x] = static_cast<std::uint32_t>((x * 4) | ((y * 5) << 8) | (((x * 7 + y * 3) & 0xFF) << 16) |
                                                          (0xFFu << 24));
  return texels;
}

PostEffectEntry entryOf(PostEffectType type, float param1, float param2) {
  PostEffectEntry entry;
  entry.type = type;
  setPostEffectDefaults(entry, type);
  entry.param1 = param1;
  entry.param2 = param2;
  return entry;
}

TEST_F(PostEffects, IdentityCasesLeaveThePictureAsItWas) {
  struct Case {
    const char* name;
    PostEffectEntry entry;
  };
  const Case cases[] = {
      {"grain with fade-in 0", entryOf(PostEffectType::Grain, 8.0f, 0.0f)},
      {"grain of strength 0", entryOf(PostEffectType::Grain, 0.0f, 1.0f)},
      {"vhs of strength 0", entryOf(PostEffectType::Vhs, 0.0f, 0.0f)},
  };
  const std::vector<std::uint32_t> picture = busyPicture();
  auto source = rgba8(picture);
  auto output = texture(kFormatRGBA8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    push(c.entry);
    apply(source.get(), output.get());
    EXPECT_EQ(readPixels(output.get()), picture);
  }
  // With strength the same entries change the picture, the same way at the same run time.
  push(entryOf(PostEffectType::Grain, 8.0f, 1.0f));
  apply(source.get(), output.get());
  const std::vector<std::uint32_t> grained = readPixels(output.get());
  EXPECT_NE(grained, picture);
  push(entryOf(PostEffectType::Grain, 8.0f, 1.0f));
  apply(source.get(), output.get());
  EXPECT_EQ(readPixels(output.get()), grained);
  push(entryOf(PostEffectType::Vhs, 1.0f, 0.0f));
  apply(source.get(), output.get());
  EXPECT_NE(readPixels(output.get()), picture);
}

TEST_F(PostEffects, VhsDesyncRollsThePictureByItsFraction) {
  const std::vector<std::uint32_t> picture = busyPicture();
  auto source = rgba8(picture);
  auto output = texture(kFormatRGBA8);
  push(entryOf(PostEffectType::Vhs, 0.0f, 0.25f));  // strength, then desync
  apply(source.get(), output.get());
  const std::vector<std::uint32_t> rolled = readPixels(output.get());
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(rolled[y * kWidth + x], picture[((y + kHeight / 4) % kHeight) * kWidth + x]) << x << ", " << y;
}

TEST_F(PostEffects, ToneMappingWithExposureZeroIsBlackAndEncodesForDisplay) {
  auto source = texture(kFormatRGBA16F);
  fill(source.get(), 0x808080FF);  // about 0.5 in every channel
  auto output = texture(kFormatRGBA8);
  push(entryOf(PostEffectType::ToneMapping, 0.0f, 0.0f));
  apply(source.get(), output.get());
  for (std::uint32_t pixel : readPixels(output.get())) ASSERT_EQ(pixel, 0xFF000000u);

  // Exposure 1: 1 - exp(-0.502) = 0.395 linear, which the sRGB curve lifts to about 168.
  push(entryOf(PostEffectType::ToneMapping, 1.0f, 0.0f));
  apply(source.get(), output.get());
  EXPECT_NEAR(channel(readPixels(output.get())[0], 0), 168, 2);
}

TEST_F(PostEffects, BloomBrightensAroundABrightSpot) {
  std::vector<float> texels(kWidth * kHeight * 4, 0.0f);
  for (int i = 3; i < kWidth * kHeight * 4; i += 4) texels[i] = 1.0f;
  for (int y = 22; y < 26; ++y)
    for (int x = 30; x < 34; ++x)
      for (int c = 0; c < 3; ++c) texels[(y * kWidth + x) * 4 + c] = 4.0f;
  auto source = rgba32f(texels);
  auto output = texture(kFormatRGBA8);

  PostEffectEntry bloom;
  bloom.type = PostEffectType::Bloom;
  setPostEffectDefaults(bloom, PostEffectType::Bloom);
  bloom.param6 = 4.0f;  // blur radius in half-size texels
  push(bloom);
  apply(source.get(), output.get());
  const std::vector<std::uint32_t> pixels = readPixels(output.get());
  EXPECT_EQ(channel(pixels[24 * kWidth + 31], 0), 255);  // the spot itself
  EXPECT_GT(channel(pixels[24 * kWidth + 38], 0), 10);   // a few pixels beside it
  EXPECT_GT(channel(pixels[17 * kWidth + 32], 1), 10);   // and above it
  EXPECT_EQ(channel(pixels[2 * kWidth + 2], 0), 0);      // far away, still black
}

TEST_F(PostEffects, DepthOfFieldKeepsTheFocusPlaneSharpAndBlursOutOfFocus) {
  // Vertical stripes two pixels wide.
  std::vector<std::uint32_t> stripes(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) stripes[y * kWidth + x] = (x / 2) % 2 ? 0xFFFFFFFFu : 0xFF000000u;
  auto source = rgba8(stripes);
  auto output = texture(kFormatRGBA8);
  std::unique_ptr<GpuResource> depth(
      createPassTexture(adapter(), kWidth, kHeight, kFormatDepth24Stencil8, kResourceDepthStencil));

  // Focus at 5 units; the lens is opened wide so that the picture, 48 pixels high, shows it.
  PostEffectEntry dof;
  dof.type = PostEffectType::DepthOfField;
  dof.param1 = 0.45f;
  dof.param2 = 5.0f;
  dof.param3 = 4.0f;
  const float n = camera().nearPlane, f = camera().farPlane;
  const auto depthAt = [&](float z) { return f / (f - n) * (1.0f - n / z); };
  struct Case {
    float z;
    bool sharp;
  };
  for (const Case c : {Case{5.0f, true}, Case{2000.0f, false}}) {
    SCOPED_TRACE(c.z);
    RenderTargetSet clear;
    clear.depth = depth.get();
    clear.clearFlags = kClearDepthStencil;
    clear.clearDepth = depthAt(c.z);
    context()->bindTargets(clear);
    context()->unbindTargets();
    push(dof);
    apply(source.get(), output.get(), nullptr, depth.get());
    const std::vector<std::uint32_t> pixels = readPixels(output.get());
    int lowest = 255, highest = 0;
    for (int x = 16; x < 48; ++x) {
      lowest = std::min(lowest, channel(pixels[24 * kWidth + x], 0));
      highest = std::max(highest, channel(pixels[24 * kWidth + x], 0));
    }
    if (c.sharp) {
      EXPECT_EQ(pixels, stripes);
    } else {
      EXPECT_GT(lowest, 60);
      EXPECT_LT(highest, 195);
    }
  }
}

// G-buffer texture 1 for the test camera (at the origin, looking along +z): view-space normal
// and depth of the nearest of a floor at y = -1 and, when wall is set, a wall at z = 6; where
// nothing was drawn, the G-buffer's clear value (0, 0, 0, 1).
std::vector<float> floorScene(bool wall) {
  std::vector<float> texels(kWidth * kHeight * 4, 0.0f);
  const float t = std::tan(22.5f * 3.14159265f / 180.0f);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const float rayY = (1.0f - (y + 0.5f) / kHeight * 2.0f) * t;  // per unit of depth
      float depth = rayY < 0.0f ? -1.0f / rayY : 1e9f;
      float normal[3] = {0.0f, 1.0f, 0.0f};
      if (wall && depth > 6.0f) {
        depth = 6.0f;
        normal[1] = 0.0f;
        normal[2] = -1.0f;
      }
      float* texel = &texels[(y * kWidth + x) * 4];
      if (depth > 1e8f) {
        texel[3] = 1.0f;
        continue;
      }
      for (int c = 0; c < 3; ++c) texel[c] = normal[c];
      texel[3] = depth;
    }
  return texels;
}

TEST_F(PostEffects, AmbientOcclusionDarkensACreaseAndNotAFlatFloor) {
  auto source = texture(kFormatRGBA16F);
  fill(source.get(), 0xFFFFFFFF);
  auto output = texture(kFormatRGBA8);
  PostEffectEntry ssao;
  ssao.type = PostEffectType::Ssao;
  setPostEffectDefaults(ssao, PostEffectType::Ssao);
  ssao.param1 = 1.0f;  // occlusion radius

  // Rows of the floor alone, and of the crease where the floor meets the wall.
  auto flat = rgba32f(floorScene(false));
  push(ssao);
  apply(source.get(), output.get(), flat.get());
  const std::vector<std::uint32_t> flatPixels = readPixels(output.get());
  auto crease = rgba32f(floorScene(true));
  push(ssao);
  apply(source.get(), output.get(), crease.get());
  const std::vector<std::uint32_t> creasePixels = readPixels(output.get());

  // The crease is where the floor reaches depth 6: tan(22.5) x 6 = 2.485 > 1, so below the middle.
  const float t = std::tan(22.5f * 3.14159265f / 180.0f);
  const int creaseRow = static_cast<int>((1.0f + 1.0f / (6.0f * t)) * 0.5f * kHeight);
  int flatSum = 0, creaseSum = 0;
  for (int x = 8; x < kWidth - 8; ++x) {
    for (int y = creaseRow + 3; y < kHeight - 2; ++y)
      EXPECT_GT(channel(flatPixels[y * kWidth + x], 0), 200) << x << ", " << y;
    flatSum += channel(flatPixels[creaseRow * kWidth + x], 0);
    creaseSum += channel(creasePixels[creaseRow * kWidth + x], 0);
  }
  const int columns = kWidth - 16;
  EXPECT_GT(flatSum / columns, 200);
  EXPECT_LT(creaseSum / columns, flatSum / columns - 30);
  EXPECT_EQ(channel(flatPixels[2 * kWidth + 32], 0), 255);  // nothing drawn: no occlusion
}

TEST_F(PostEffects, FxaaSoftensAHardDiagonalEdgeAndLeavesFlatAreas) {
  std::vector<std::uint32_t> edge(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) edge[y * kWidth + x] = (2 * x > 3 * y) ? 0xFFFFFFFFu : 0xFF000000u;
  auto source = rgba8(edge);
  auto output = texture(kFormatRGBA8);
  push(PostEffectType::Fxaa);
  apply(source.get(), output.get());
  const std::vector<std::uint32_t> pixels = readPixels(output.get());
  int softened = 0;
  for (int i = 0; i < kWidth * kHeight; ++i) {
    const int red = channel(pixels[i], 0);
    if (red > 10 && red < 245) ++softened;
  }
  EXPECT_GT(softened, 20);
  EXPECT_EQ(pixels[5 * kWidth + 60], edge[5 * kWidth + 60]);
  EXPECT_EQ(pixels[40 * kWidth + 3], edge[40 * kWidth + 3]);
}

TEST_F(PostEffects, BrightnessAccumulationKeepsThePictureAndDrawsDiagonalStreaks) {
  // Distances in pixels from the light's middle over which the streaks are compared.
  constexpr int kStreakFrom = 4;
  constexpr int kStreakTo = 14;
  std::vector<float> texels(kWidth * kHeight * 4, 0.25f);
  for (int y = 22; y < 26; ++y)
    for (int x = 30; x < 34; ++x)
      for (int c = 0; c < 3; ++c) texels[(y * kWidth + x) * 4 + c] = 8.0f;
  auto source = rgba32f(texels);
  auto output = texture(kFormatRGBA16F);
  push(PostEffectType::BrightnessAccumulation);
  apply(source.get(), output.get());
  const std::vector<float> result = readHalfTexels(output.get());
  const auto red = [&](int x, int y) { return result[(y * kWidth + x) * 4]; };
  EXPECT_NEAR(red(5, 40), 0.25f, 0.01f);  // far from the light: the picture itself
  // Along each 45-degree diagonal out of the light, brighter than along the axes beside them.
  const auto meanAlong = [&](int dx, int dy) {
    float sum = 0.0f;
    for (int d = kStreakFrom; d <= kStreakTo; ++d) sum += red(31 + dx * d, 23 + dy * d);
    return sum / (kStreakTo - kStreakFrom + 1);
  };
  float brightestAxis = 0.0f;
  for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
    brightestAxis = std::max(brightestAxis, meanAlong(dx, dy));
  for (auto [dx, dy] : {std::pair{1, 1}, std::pair{-1, 1}, std::pair{1, -1}, std::pair{-1, -1}}) {
    SCOPED_TRACE(testing::Message() << dx << ", " << dy);
    EXPECT_GT(meanAlong(dx, dy), brightestAxis + 0.1f);
  }
}

}  // namespace
