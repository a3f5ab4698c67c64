// Pictures of the Crystals scene read back from its G-buffer and its finished frame.

#include "engine/Context.h"
#include "engine/Screen.h"
#include "production/ScenePasses.h"
#include "production/crystals/CrystalInstance.h"
#include "tests/production/crystals/CrystalsFixture.h"
#include "toolkit/MeshVertex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Texel = std::array<float, 4>;

constexpr float kCrystalMetalness = 0.8f;
// The swarm is the only emissive geometry of the scene.
constexpr float kSwarmEmissive[3] = {0.1f, 0.04f, 0.02f};
const Vector4 kStraightDown{0.0f, 0.0f, 1.0f, 0.0f};
// An eye high over the field whose view cone takes in every tile.
const Vector4 kAllTilesEye{0.0f, 12.0f, 0.0f, 0.0f};
const Vector4 kAllTilesTarget{0.0f, 0.0f, 0.001f, 0.0f};

bool isCrystal(const Texel& base) {
  return std::abs(base[3] - kCrystalMetalness) < 0.01f;
}

bool isSwarm(const Texel& emissive) {
  for (int c = 0; c < 3; ++c)
    if (std::abs(emissive[c] - kSwarmEmissive[c]) > 0.002f) return false;
  return true;
}

struct Spot {
  int count = 0;
  double x = 0.0;
  double y = 0.0;
  // Of those pixels, how many show a face turned toward the camera (view-space normal z < 0).
  int facingCamera = 0;
};

float percentile(std::vector<float> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

}  // namespace

class CrystalsPicture : public CrystalsFixture {
protected:
  // A camera of the screen's shape from the eye toward the target.
  static Camera viewFrom(const Vector4& eye, const Vector4& target, const Vector4& up = {0.0f, 1.0f, 0.0f, 0.0f}) {
    Camera camera;
    camera.lookAt(eye, target, up);
    camera.updateProjection(width(), height());
    return camera;
  }

  // The G-buffer of the ground, with the crystal field on it when asked (every tile), folded by
  // the plane of that normal through the origin.
  void drawField(const Camera& camera, const Vector4& mirrorNormal, bool withCrystals) {
    bindGBufferPass(*context(), gBuffer(), screen()->depthBuffer.get(), 0x000000FF);
    const Matrix4 view = camera.view();
    if (withCrystals)
      scene->drawCrystalTiles(view, camera.projection, Matrix4::identity(), {}, mirrorNormal, kAllTilesEye,
                              kAllTilesTarget);
    scene->drawRippleSurface(view, camera.projection, Matrix4::identity());
    context()->unbindTargets();
  }

  // Crystal pixels of the G-buffer in the rectangle [x0, x1) x [y0, y1).
  int crystalsIn(int x0, int x1, int y0, int y1) {
    const std::vector<Texel> base = readHalf4(gBuffer().textures[0].get());
    int count = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) count += isCrystal(base[static_cast<std::size_t>(y * width() + x)]);
    return count;
  }

  Spot swarmSpot() {
    const std::vector<Texel> emissive = readHalf4(gBuffer().textures[3].get());
    const std::vector<Texel> normals = readHalf4(gBuffer().textures[1].get());
    Spot spot;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) {
        const std::size_t i = static_cast<std::size_t>(y * width() + x);
        if (!isSwarm(emissive[i])) continue;
        ++spot.count;
        spot.x += x;
        spot.y += y;
        spot.facingCamera += normals[i][2] < 0.0f;
      }
    if (spot.count > 0) {
      spot.x /= spot.count;
      spot.y /= spot.count;
    }
    return spot;
  }

  // Pixel column and row of a world point.
  static std::array<double, 2> pixelOf(const Camera& camera, const Vector4& point) {
    Matrix4 viewProjection;
    camera.viewProjection(viewProjection);
    const Vector4 clip = Vector4{point.x, point.y, point.z, 1.0f} * viewProjection;
    return {(clip.x / clip.w * 0.5 + 0.5) * width(), (0.5 - clip.y / clip.w * 0.5) * height()};
  }
};

TEST_F(CrystalsPicture, TheMirrorPlaneFoldsTheFieldOntoTheSideItFaces) {
  // Straight down on the origin: world x runs right, world z up the picture.
  const Vector4 target{0.0f, 0.0f, 0.0f, 0.0f};
  const Camera camera = viewFrom({0.0f, 4.0f, 0.0f, 0.0f}, target, kStraightDown);
  const int w = width();
  const int h = height();
  const struct {
    Vector4 normal;
    int kept[4];    // x0, x1, y0, y1 of the side the normal faces
    int folded[4];  // the side behind the plane
  } cases[] = {
      {{1, 0, 0, 0}, {w / 2 + 10, w, 0, h}, {0, w / 2 - 10, 0, h}},
      {{-1, 0, 0, 0}, {0, w / 2 - 10, 0, h}, {w / 2 + 10, w, 0, h}},
      {{0, 0, 1, 0}, {0, w, 0, h / 2 - 10}, {0, w, h / 2 + 10, h}},
  };
  for (const auto& c : cases) {
    drawField(camera, c.normal, true);
    const int kept = crystalsIn(c.kept[0], c.kept[1], c.kept[2], c.kept[3]);
    const int folded = crystalsIn(c.folded[0], c.folded[1], c.folded[2], c.folded[3]);
    EXPECT_GT(kept, 500) << c.normal.x << " " << c.normal.z;
    EXPECT_LT(folded, kept / 50) << c.normal.x << " " << c.normal.z;
  }
}

TEST_F(CrystalsPicture, ThousandsOfTintedCrystalsStandOnTheGround) {
  const Vector4 target{2.5f, 0.0f, 0.0f, 0.0f};
  const Camera camera = viewFrom({2.5f, 3.5f, 0.0f, 0.0f}, target, kStraightDown);
  const Vector4 mirror{1.0f, 0.0f, 0.0f, 0.0f};
  drawField(camera, mirror, false);
  const std::vector<Texel> ground = readHalf4(gBuffer().textures[1].get());
  drawField(camera, mirror, true);
  const std::vector<Texel> field = readHalf4(gBuffer().textures[1].get());
  const std::vector<Texel> base = readHalf4(gBuffer().textures[0].get());

  std::vector<float> heights;
  float reddest = 0.0f;
  float bluest = 1.0f;
  std::size_t facingCamera = 0;
  for (std::size_t i = 0; i < base.size(); ++i) {
    if (!isCrystal(base[i])) continue;
    facingCamera += field[i][2] < 0.0f;
    // View depth straight down: how far the crystal's top stands above the ground under it.
    heights.push_back(ground[i][3] - field[i][3]);
    // Base colour 0.95 x tint (c, 0.95 - 0.25c, 1 - 0.5c).
    const float r = base[i][0];
    EXPECT_NEAR(base[i][1], 0.9025f - 0.25f * r, 0.01f);
    EXPECT_NEAR(base[i][2], 0.95f - 0.5f * r, 0.01f);
    reddest = std::max(reddest, r);
    bluest = std::min(bluest, r);
  }
  ASSERT_GT(heights.size(), 3000u);
  // Culling keeps the faces turned toward the camera, the folded crystals' too.
  EXPECT_GT(facingCamera, heights.size() * 9 / 10);
  EXPECT_GT(reddest, 0.75f);
  EXPECT_LT(bluest, 0.2f);
  // Most crystals are 0.04 to 0.12 tall; none floats or sinks.
  EXPECT_GT(percentile(heights, 0.05), -0.005f);
  EXPECT_GT(percentile(heights, 0.5), 0.01f);
  EXPECT_LT(percentile(heights, 0.5), 0.12f);
  EXPECT_LT(percentile(heights, 0.9), 0.25f);
}

TEST_F(CrystalsPicture, EachCrystalPixelHasTheNormalOfItsFacet) {
  // One large crystal on the side of the plane its normal faces; every other record is empty.
  const float scale = 0.5f;
  CrystalInstance large{{{scale, 0, 0, 0}, {0, scale, 0, 0}, {0, 0, scale, 0}, {1.0f, 0.0f, 0.0f, 1.0f}}, {1, 1, 1}};
  std::fill_n(scene->instanceData.get(), static_cast<std::size_t>(scene->instanceCount) * scene->instanceStride, 0);
  std::memcpy(scene->instanceData.get(), &large, sizeof large);
  scene->uploadCrystalInstances();
  scene->uploadCrystalInstances();

  const Vector4 eye{3.5f, 1.8f, -2.5f, 0.0f};
  const Vector4 target{1.0f, 1.0f, 0.0f, 0.0f};
  const Camera camera = viewFrom(eye, target);
  bindGBufferPass(*context(), gBuffer(), screen()->depthBuffer.get(), 0x000000FF);
  scene->drawCrystalTiles(camera.view(), camera.projection, Matrix4::identity(), {}, {1.0f, 0.0f, 0.0f, 0.0f}, eye,
                          target);
  context()->unbindTargets();

  // The model's own facet normals, turned into view space.
  const std::vector<std::uint8_t> bytes = readBuffer(*scene->crystalNodes[0].geometry->vertexResources[0]);
  std::vector<MeshVertex> vertices(bytes.size() / sizeof(MeshVertex));
  std::memcpy(vertices.data(), bytes.data(), vertices.size() * sizeof(MeshVertex));
  const Matrix4 view = camera.view();
  std::vector<Vector4> facets;
  for (const MeshVertex& v : vertices)
    facets.push_back(normalize3(Vector4{v.normal[0], v.normal[1], v.normal[2], 0.0f} * view));

  const std::vector<Texel> base = readHalf4(gBuffer().textures[0].get());
  const std::vector<Texel> normals = readHalf4(gBuffer().textures[1].get());
  int pixels = 0;
  int matching = 0;
  for (std::size_t i = 0; i < base.size(); ++i) {
    if (!isCrystal(base[i])) continue;
    ++pixels;
    const Vector4 n{normals[i][0], normals[i][1], normals[i][2], 0.0f};
    float best = -1.0f;
    for (const Vector4& facet : facets) best = std::max(best, dot3(n, facet));
    matching += best > 0.99f;
  }
  EXPECT_GT(pixels, 500);
  EXPECT_GT(matching, pixels * 97 / 100);
}

TEST_F(CrystalsPicture, TheSwarmCirclesTheObeliskAtTheStart) {
  updateAt(0.5);
  const Vector4 centre{5.0f, 1.0f, 5.0f, 0.0f};
  const Camera camera = viewFrom({5.0f, 1.5f, 2.5f, 0.0f}, centre);
  bindGBufferPass(*context(), gBuffer(), screen()->depthBuffer.get(), 0x000000FF);
  scene->drawGeometry(camera.view(), camera.projection, Matrix4::identity(), {}, Crystals::mirrorNormalAt(0.5f), 0.5f);
  context()->unbindTargets();
  const Spot spot = swarmSpot();
  const auto expected = pixelOf(camera, centre);
  EXPECT_GT(spot.count, 50);
  EXPECT_NEAR(spot.x, expected[0], 40.0);
  EXPECT_NEAR(spot.y, expected[1], 40.0);
  // The boxes' front faces are the ones culling keeps.
  EXPECT_GT(spot.facingCamera, spot.count * 9 / 10);
}

TEST_F(CrystalsPicture, LateInTheSceneTheSwarmFliesAheadOfTheCamera) {
  // The swarm chases a point 0.75 in front of the camera: it fills much of the middle of the
  // picture, a little behind the turns of the flight.
  const double shown[] = {30.0, 40.0, 45.0};
  std::size_t next = 0;
  for (double t = 0.0; next < std::size(shown); t += kFrame) {
    if (t < shown[next]) {
      updateAt(t);
      scene->stepSwarm(static_cast<float>(t));
      continue;
    }
    frameAt(t);
    const Spot spot = swarmSpot();
    EXPECT_GT(spot.count, width() * height() / 10) << t;
    EXPECT_NEAR(spot.x, width() / 2.0, width() / 3.0) << t;
    EXPECT_NEAR(spot.y, height() / 2.0, height() / 3.0) << t;
    ++next;
  }
}

TEST_F(CrystalsPicture, TheFinishedFrameIsLitAndNotBlownOut) {
  frameAt(8.0);
  const std::vector<std::uint32_t> frame = readRgba8(screen()->backBuffer.get());
  double sum = 0.0;
  int saturated = 0;
  for (std::uint32_t texel : frame) {
    const int r = texel & 0xFF;
    const int g = (texel >> 8) & 0xFF;
    const int b = (texel >> 16) & 0xFF;
    sum += (r + g + b) / 3.0;
    saturated += r == 255 && g == 255 && b == 255;
  }
  const double mean = sum / static_cast<double>(frame.size());
  EXPECT_GT(mean, 20.0);
  EXPECT_LT(mean, 200.0);
  EXPECT_LT(saturated, static_cast<int>(frame.size()) / 20);
}
