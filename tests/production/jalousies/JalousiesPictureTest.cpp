// The scene's frames read back at the small size: the rings as thin lit lines that bend with
// the clock and are as thick as their scale near the eye, the lamp's emissive following the
// flash, the red sky behind everything, and the particle pass.

#include "engine/Context.h"
#include "engine/RenderTargetSet.h"
#include "production/ScenePasses.h"
#include "tests/production/jalousies/JalousiesFixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using Texels = std::vector<std::array<float, 4>>;

bool hasNormal(const std::array<float, 4>& normalDepth) {
  return normalDepth[0] * normalDepth[0] + normalDepth[1] * normalDepth[1] + normalDepth[2] * normalDepth[2] > 0.25f;
}

float brightness(const std::array<float, 4>& texel) { return texel[0] + texel[1] + texel[2]; }

constexpr float kRoughness = 0.03f;
// The ring program's widening of alpha squared is at most 0.04: (0.03^4 + 0.04)^(1/4).
const float kMostWidenedRoughness = std::pow(std::pow(kRoughness, 4.0f) + 0.04f, 0.25f);
constexpr float kWidenedRoughness = 0.1f;

class JalousiesPicture : public JalousiesTest {
protected:
  // One frame at the scene time; the G-buffer's normals and emissive, and the lit image.
  void frameAt(double sceneTime) {
    updateAt(sceneTime);
    scene->render(gBuffer());
    normals = readHalf4(gBuffer().textures[1].get());
    emissive = readHalf4(gBuffer().textures[3].get());
    lit = readHalf4(scene->hdrTarget.get());
  }

  // Geometry without emission: the rings.
  std::vector<bool> ringMask() const {
    std::vector<bool> mask(normals.size());
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = hasNormal(normals[i]) && brightness(emissive[i]) == 0.0f;
    return mask;
  }

  static int countOf(const std::vector<bool>& mask) { return static_cast<int>(std::count(mask.begin(), mask.end(), true)); }

  Texels normals;
  Texels emissive;
  Texels lit;
};

TEST_F(JalousiesPicture, TheRingsAreThinLitLinesThatBendWithTheClock) {
  frameAt(0.0);
  const std::vector<bool> atZero = ringMask();
  const int covered = countOf(atZero);
  EXPECT_GT(covered, width() * height() / 50);
  EXPECT_LT(covered, width() * height() / 2);

  // Down the middle column the rings cross as many short runs, not one filled shape.
  int runs = 0;
  int runPixels = 0;
  for (int y = 0; y < height(); ++y) {
    const bool on = atZero[static_cast<std::size_t>(y * width() + width() / 2)];
    const bool before = y > 0 && atZero[static_cast<std::size_t>((y - 1) * width() + width() / 2)];
    runs += on && !before;
    runPixels += on;
  }
  EXPECT_GE(runs, 8);
  EXPECT_LE(runPixels, runs * 4);

  // Every ring pixel's normal faces the eye, as a tube's seen from outside does.
  const Matrix4& projection = scene->camera.projection;
  int facing = 0;
  for (int y = 0; y < height(); ++y) {
    for (int x = 0; x < width(); ++x) {
      const std::size_t i = static_cast<std::size_t>(y * width() + x);
      if (!atZero[i]) continue;
      const float rayX = ((x + 0.5f) / width() * 2.0f - 1.0f) / projection.m[0][0];
      const float rayY = (1.0f - (y + 0.5f) / height() * 2.0f) / projection.m[1][1];
      facing += rayX * normals[i][0] + rayY * normals[i][1] + normals[i][2] < 0.0f;
    }
  }
  EXPECT_GT(facing, covered * 99 / 100);

  double ringLight = 0.0;
  for (std::size_t i = 0; i < atZero.size(); ++i)
    if (atZero[i]) ringLight += brightness(lit[i]);
  EXPECT_GT(ringLight / covered, 0.05);

  frameAt(2.0);
  const std::vector<bool> atTwo = ringMask();
  int changed = 0;
  for (std::size_t i = 0; i < atZero.size(); ++i) changed += atZero[i] != atTwo[i];
  EXPECT_GT(changed, covered / 4);
}

TEST_F(JalousiesPicture, NearTheEyeTheTubesAreAsThickAsTheirScaleSays) {
  // Close to the rings the tubes are wider than their least size on screen, and a run of ring
  // texels down a column is about a tube's diameter (gScale.y twice) seen at its depth.
  constexpr float kTubeRadius = 0.02f;
  constexpr float kNearDepth = 5.0f;  // the front rings, where the least size is under half the radius
  scene->camera.lookAt({0.0f, 0.0f, -8.5f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f});
  frameAt(0.0);
  const std::vector<bool> rings = ringMask();
  const float pixelsPerUnitAtDepthOne = scene->camera.projection.m[1][1] * static_cast<float>(height()) / 2.0f;
  std::vector<float> ratios;
  for (int x = 0; x < width(); x += 4) {
    int run = 0;
    for (int y = 0; y <= height(); ++y) {
      if (y < height() && rings[static_cast<std::size_t>(y * width() + x)]) {
        ++run;
        continue;
      }
      const float depth = run > 0 ? normals[static_cast<std::size_t>((y - 1 - run / 2) * width() + x)][3] : 0.0f;
      if (run > 0 && depth < kNearDepth)
        ratios.push_back(static_cast<float>(run) * depth / (2.0f * kTubeRadius * pixelsPerUnitAtDepthOne));
      run = 0;
    }
  }
  ASSERT_GT(ratios.size(), 100u);
  // Runs across a slanting tube are longer than its diameter.
  std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
  const float median = ratios[ratios.size() / 2];
  EXPECT_GT(median, 0.8f);
  EXPECT_LT(median, 1.5f);
}

TEST_F(JalousiesPicture, AFlashBrightensThePointLightAndTheLampsEmissiveFollowsIt) {
  // The point light alone: the light pass clears the lit image first.
  const auto lightOnly = [this] {
    scene->renderGBufferPass(gBuffer());
    scene->renderLightPass(gBuffer());
    double sum = 0.0;
    for (const auto& texel : readHalf4(scene->hdrTarget.get())) sum += brightness(texel);
    return sum;
  };
  updateAt(0.0, 3.0);  // at rest
  const double restLight = lightOnly();
  EXPECT_GT(restLight, 1.0);
  send("BLYSK");
  send("BLYSK");
  updateAt(0.0, 0.0);
  EXPECT_GT(lightOnly(), restLight * 2.0);

  for (int frame = 1; frame <= 60; ++frame) {
    frameAt(frame * kFrame);
    if (frame != 1 && frame != 60) continue;
    SCOPED_TRACE(testing::Message() << "frame " << frame << " after the flash");
    int lampPixels = 0;
    for (const auto& texel : emissive) {
      if (brightness(texel) == 0.0f) continue;
      ++lampPixels;
      EXPECT_NEAR(texel[0], jalousiesLightColour.x, 2e-3f);
      EXPECT_NEAR(texel[2], jalousiesLightColour.z, 2e-3f);
    }
    EXPECT_GT(lampPixels, 20);
    if (frame == 1) {
      EXPECT_NEAR(jalousiesLightColour.z, 0.783f, 1e-3f);
    }
  }
  EXPECT_LT(jalousiesLightColour.z, 0.5f);
}

TEST_F(JalousiesPicture, RingsAndLampArePolishedNearWhiteMetalAndOnlyTheLampEmits) {
  frameAt(0.0);
  const Texels base = readHalf4(gBuffer().textures[0].get());
  const Texels specular = readHalf4(gBuffer().textures[2].get());
  int rings = 0;
  int lamp = 0;
  int widened = 0;
  for (std::size_t i = 0; i < normals.size(); ++i) {
    if (!hasNormal(normals[i])) continue;
    const bool emits = brightness(emissive[i]) > 0.0f;
    rings += !emits;
    lamp += emits;
    SCOPED_TRACE(testing::Message() << (emits ? "lamp" : "ring") << " texel " << i);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(base[i][c], 0.99f, 1e-3f);
      EXPECT_NEAR(specular[i][c], 0.01f, 1e-3f);
    }
    EXPECT_NEAR(base[i][3], 0.99f, 1e-3f);  // metalness
    // The roughness: the lamp's is the material's; a ring's is widened by how far its tube's
    // normal turns across the texel, up to the widening's cap.
    if (emits) {
      EXPECT_NEAR(specular[i][3], kRoughness, 1e-3f);
      EXPECT_NEAR(emissive[i][0], jalousiesLightColour.x, 2e-3f);
    } else {
      EXPECT_GE(specular[i][3], kRoughness - 1e-3f);
      EXPECT_LE(specular[i][3], kMostWidenedRoughness + 1e-3f);
      widened += specular[i][3] > kWidenedRoughness;
    }
    if (HasFailure()) break;
  }
  EXPECT_GT(rings, width() * height() / 50);
  EXPECT_GT(lamp, 20);
  // The far rings, a texel or two across, turn their whole half round within a texel.
  EXPECT_GT(widened, rings / 4);
}

TEST_F(JalousiesPicture, TheSkyShowsItsRedTintWhereNothingIsDrawn) {
  frameAt(0.0);
  int sky = 0;
  for (std::size_t i = 0; i < normals.size(); ++i) {
    if (hasNormal(normals[i])) continue;
    ++sky;
    EXPECT_GT(lit[i][0], 0.01f);
    EXPECT_GT(lit[i][0], 2.0f * lit[i][1]);
    EXPECT_GT(lit[i][0], 2.0f * lit[i][2]);
    if (HasFailure()) break;
  }
  EXPECT_GT(sky, width() * height() / 10);
}

TEST_F(JalousiesPicture, TheParticlePassDrawsNothingUntilParticlesLiveThenDrawsThem) {
  frameAt(0.0);
  ASSERT_EQ(scene->particles.liveCount, 0);
  GpuResource* depth = screen()->depthBuffer.get();
  drawParticlePass(*context(), scene->particles, scene->camera, scene->hdrTarget.get(), depth);
  EXPECT_EQ(readHalf4(scene->hdrTarget.get()), lit);

  double time = 0.0;
  while (scene->particles.liveCount < 100) updateAt(time += kFrame);
  // Without the lamp's depth in the way the whole swarm shows.
  context()->bindTargets(RenderTargetSet(kClearDepthStencil, 0, scene->hdrTarget.get(), depth, 0));
  context()->unbindTargets();
  drawParticlePass(*context(), scene->particles, scene->camera, scene->hdrTarget.get(), depth);
  const Texels withParticles = readHalf4(scene->hdrTarget.get());
  int brighter = 0;
  for (std::size_t i = 0; i < lit.size(); ++i) brighter += brightness(withParticles[i]) > brightness(lit[i]) + 0.05f;
  EXPECT_GT(brighter, 50);
}

}  // namespace
