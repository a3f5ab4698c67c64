// Pictures of the Crystals scene read back from its G-buffer and its finished frame.

#include "engine/Context.h"
#include "engine/Screen.h"
#include "production/ScenePasses.h"
#include "production/crystals/CrystalInstance.h"
#include "production/crystals/RippleSurface.h"
#include "tests/production/crystals/CrystalsFixture.h"
#include "toolkit/MeshVertex.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

using Texel = std::array<float, 4>;

constexpr float kCrystalMetalness = 0.8f;
constexpr float kGroundMetalness = 0.6f;
// The swarm is the only emissive geometry of the scene.
constexpr float kSwarmEmissive[3] = {0.1f, 0.04f, 0.02f};
const Vector4 kStraightDown{0.0f, 0.0f, 1.0f, 0.0f};
// An eye high over the field whose view cone takes in every tile.
const Vector4 kAllTilesEye{0.0f, 12.0f, 0.0f, 0.0f};
const Vector4 kAllTilesTarget{0.0f, 0.0f, 0.001f, 0.0f};
constexpr float kOverheadHeight = 40.0f;
// The mirror plane at the rest and at both ends of its rocking.
const Vector4 kRestingMirror{1.0f, 0.0f, 0.0f, 0.0f};
const Vector4 kMirrorRockedLeft = Crystals::mirrorNormalAt(1.5707964f);
const Vector4 kMirrorRockedRight = Crystals::mirrorNormalAt(-1.5707964f);

bool isCrystal(const Texel& base) {
  return std::abs(base[3] - kCrystalMetalness) < 0.01f;
}

bool isGround(const Texel& base) {
  return std::abs(base[3] - kGroundMetalness) < 0.01f;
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

  // The G-buffer of the ground, with the crystal field on it when asked (every tile), mirrored
  // in the plane of that normal through the origin.
  void drawField(const Camera& camera, const Vector4& mirrorNormal, bool withCrystals) {
    bindGBufferPass(*context(), gBuffer(), screen()->depthBuffer.get(), 0x000000FF);
    const Matrix4 view = camera.view();
    if (withCrystals)
      scene->drawCrystalTiles(view, camera.projection, Matrix4::identity(), {}, mirrorNormal, kAllTilesEye,
                              kAllTilesTarget);
    scene->drawRippleSurface(view, camera.projection, Matrix4::identity());
    context()->unbindTargets();
  }

  // Straight down on the point, world x running right and z up the picture, through a parallel
  // projection of that half height: a pixel shows the same x and z whatever the height.
  static Camera overhead(float x, float z, float halfHeight) {
    Camera camera = viewFrom({x, kOverheadHeight, z, 0.0f}, {x, 0.0f, z, 0.0f}, kStraightDown);
    const float halfWidth = halfHeight * static_cast<float>(width()) / static_cast<float>(height());
    const float depth = 1.0f / (camera.farPlane - camera.nearPlane);
    camera.projection = {{{1.0f / halfWidth, 0, 0, 0},
                          {0, 1.0f / halfHeight, 0, 0},
                          {0, 0, depth, 0},
                          {0, 0, -camera.nearPlane * depth, 1}}};
    return camera;
  }

  // The world x and z at the centre of a pixel of an overhead camera of that half height.
  static std::array<float, 2> groundOf(const Camera& overheadCamera, float halfHeight, int x, int y) {
    const float halfWidth = halfHeight * static_cast<float>(width()) / static_cast<float>(height());
    const float across = (static_cast<float>(x) + 0.5f) / static_cast<float>(width()) * 2.0f - 1.0f;
    const float up = 1.0f - (static_cast<float>(y) + 0.5f) / static_cast<float>(height()) * 2.0f;
    return {overheadCamera.eye.x + across * halfWidth, overheadCamera.eye.z + up * halfHeight};
  }

  // Both instance buffers hold these records, the rest of the field empty.
  void uploadRecords(const std::vector<CrystalInstance>& records) {
    std::fill_n(scene->instanceData.get(), static_cast<std::size_t>(scene->instanceCount) * scene->instanceStride, 0);
    std::memcpy(scene->instanceData.get(), records.data(), records.size() * sizeof(CrystalInstance));
    scene->uploadCrystalInstances();
    scene->uploadCrystalInstances();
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

TEST_F(CrystalsPicture, EveryDrawnTileIsCoveredOnBothSidesOfTheMirror) {
  // The field at eight times its size, so that it covers most of the ground seen from high
  // above; each tile is cut into cells that must each be covered at least half.
  constexpr float kEnlarged = 8.0f;
  constexpr int kCells = 5;
  constexpr float kTileSize = 2.0f * kPatchHalf;
  constexpr float kCell = kTileSize / kCells;
  constexpr float kFieldHalf = 1.5f * kTileSize;
  std::vector<CrystalInstance> field(static_cast<std::size_t>(scene->instanceCount));
  std::memcpy(field.data(), scene->instanceData.get(), field.size() * sizeof(CrystalInstance));
  for (CrystalInstance& crystal : field)
    for (int row = 0; row < 3; ++row)
      for (float& value : crystal.world[row]) value *= kEnlarged;
  uploadRecords(field);

  const float halfHeight = kFieldHalf + 0.5f;
  const Camera camera = overhead(0.0f, 0.0f, halfHeight);
  for (const Vector4& mirror : {kRestingMirror, kMirrorRockedLeft, kMirrorRockedRight}) {
    SCOPED_TRACE(testing::Message() << "mirror normal " << mirror.x << " " << mirror.z);
    drawField(camera, mirror, true);
    const std::vector<Texel> base = readHalf4(gBuffer().textures[0].get());
    // Crystal and all pixels of each cell of each of the nine tiles.
    std::array<std::array<int, 2>, 9 * kCells * kCells> cells{};
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) {
        const auto [wx, wz] = groundOf(camera, halfHeight, x, y);
        if (std::abs(wx) >= kFieldHalf || std::abs(wz) >= kFieldHalf) continue;
        const int column = static_cast<int>((wx + kFieldHalf) / kCell);
        const int row = static_cast<int>((wz + kFieldHalf) / kCell);
        const int tile = row / kCells * 3 + column / kCells;
        auto& cell = cells[static_cast<std::size_t>((tile * kCells + row % kCells) * kCells + column % kCells)];
        cell[0] += isCrystal(base[static_cast<std::size_t>(y * width() + x)]);
        ++cell[1];
      }
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const int tile = static_cast<int>(i) / (kCells * kCells);
      const int row = static_cast<int>(i) / kCells % kCells;
      const int column = static_cast<int>(i) % kCells;
      // The cell's centre in its tile's own coordinates, where the mirror plane stands.
      const float localX = (static_cast<float>(column) + 0.5f) * kCell - kPatchHalf;
      const float localZ = (static_cast<float>(row) + 0.5f) * kCell - kPatchHalf;
      const bool facing = localX * mirror.x + localZ * mirror.z >= 0.0f;
      ASSERT_GT(cells[i][1], 0);
      EXPECT_GT(cells[i][0], cells[i][1] / 2)
          << "tile " << kTileSize * static_cast<float>(tile % 3 - 1) << ","
          << kTileSize * static_cast<float>(tile / 3 - 1) << " cell at " << localX << "," << localZ << " on the "
          << (facing ? "side the mirror faces" : "far side");
    }
  }
}

TEST_F(CrystalsPicture, TheFarSideShowsTheNearSideInTheMirror) {
  // A few large crystals of distinct tints in the centre tile, every other record empty.
  const struct {
    float x;
    float z;
    std::array<float, 3> tint;
  } crystals[] = {
      {2.0f, 1.0f, {1.0f, 0.2f, 0.2f}},    // near the middle of the side the mirror faces
      {-3.0f, -2.0f, {0.2f, 1.0f, 0.2f}},  // behind the mirror
      {-4.5f, 4.5f, {0.2f, 0.2f, 1.0f}},   // in a far corner
      {4.5f, -4.5f, {1.0f, 1.0f, 0.2f}},   // in a near corner
  };
  // Where each is seen: at its own place, and its reflection at the mirror place.
  const struct {
    Vector4 mirror;
    bool atPlace[4];
    bool reflected[4];
  } cases[] = {
      // The far corners see the near ones in the mirror.
      {kRestingMirror, {true, false, false, true}, {true, false, false, true}},
      // Rocked, the mirror shows the far corner nothing, so it keeps its own crystal; the near
      // corner's reflection would fall outside the patch.
      {kMirrorRockedLeft, {true, false, true, true}, {true, false, false, false}},
  };
  constexpr float kScale = 0.8f;
  constexpr float kSpot = 0.8f;
  constexpr int kSeen = 30;
  std::vector<CrystalInstance> records;
  for (const auto& c : crystals)
    records.push_back({{{kScale, 0, 0, 0}, {0, kScale, 0, 0}, {0, 0, kScale, 0}, {c.x, rippleHeight(c.x, c.z), c.z, 1}},
                       {c.tint[0], c.tint[1], c.tint[2]}});
  uploadRecords(records);

  const float halfHeight = kPatchHalf + 1.0f;
  const Camera camera = overhead(0.0f, 0.0f, halfHeight);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mirror normal " << c.mirror.x << " " << c.mirror.z);
    drawField(camera, c.mirror, true);
    const std::vector<Texel> base = readHalf4(gBuffer().textures[0].get());
    // Pixels of the crystal's tint within the spot around the point.
    const auto seenAt = [&](std::size_t crystal, float x, float z) {
      int count = 0;
      for (int py = 0; py < height(); ++py)
        for (int px = 0; px < width(); ++px) {
          const Texel& texel = base[static_cast<std::size_t>(py * width() + px)];
          const auto [wx, wz] = groundOf(camera, halfHeight, px, py);
          const bool tinted = std::abs(texel[0] - 0.95f * crystals[crystal].tint[0]) < 0.02f &&
                              std::abs(texel[1] - 0.95f * crystals[crystal].tint[1]) < 0.02f &&
                              std::abs(texel[2] - 0.95f * crystals[crystal].tint[2]) < 0.02f;
          count += isCrystal(texel) && tinted && std::hypot(wx - x, wz - z) < kSpot;
        }
      return count;
    };
    for (std::size_t i = 0; i < std::size(crystals); ++i) {
      const float side = crystals[i].x * c.mirror.x + crystals[i].z * c.mirror.z;
      const float mirrorX = crystals[i].x - 2.0f * side * c.mirror.x;
      const float mirrorZ = crystals[i].z - 2.0f * side * c.mirror.z;
      const int atPlace = seenAt(i, crystals[i].x, crystals[i].z);
      const int reflected = seenAt(i, mirrorX, mirrorZ);
      if (c.atPlace[i])
        EXPECT_GT(atPlace, kSeen) << "crystal " << i << " at its place";
      else
        EXPECT_EQ(atPlace, 0) << "crystal " << i << " at its place";
      if (c.reflected[i])
        EXPECT_GT(reflected, kSeen) << "crystal " << i << " in the mirror";
      else
        EXPECT_EQ(reflected, 0) << "crystal " << i << " in the mirror";
    }
  }
}

TEST_F(CrystalsPicture, ThousandsOfTintedCrystalsStandOnTheGround) {
  const Vector4 target{2.5f, 0.0f, 0.0f, 0.0f};
  const Camera camera = viewFrom({2.5f, 3.5f, 0.0f, 0.0f}, target, kStraightDown);
  const Vector4 mirror{1.0f, 0.0f, 0.0f, 0.0f};
  drawField(camera, mirror, false);
  const std::vector<Texel> ground = readHalf4(gBuffer().textures[1].get());
  const std::vector<Texel> groundBase = readHalf4(gBuffer().textures[0].get());
  drawField(camera, mirror, true);
  const std::vector<Texel> field = readHalf4(gBuffer().textures[1].get());
  const std::vector<Texel> base = readHalf4(gBuffer().textures[0].get());

  std::vector<float> heights;
  float reddest = 0.0f;
  float bluest = 1.0f;
  std::size_t facingCamera = 0;
  for (std::size_t i = 0; i < base.size(); ++i) {
    // The crystals over the centre patch, where the ground is drawn.
    if (!isCrystal(base[i]) || !isGround(groundBase[i])) continue;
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
  // Culling keeps the faces turned toward the camera, the reflections' too.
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
  uploadRecords({{{{scale, 0, 0, 0}, {0, scale, 0, 0}, {0, 0, scale, 0}, {1.0f, 0.0f, 0.0f, 1.0f}}, {1, 1, 1}}});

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
