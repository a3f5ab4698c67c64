// The crystal field, its ground, its tiling and the mirror plane, without a screen.

#include "engine/Camera.h"
#include "engine/Random.h"
#include "production/crystals/CrystalInstance.h"
#include "production/crystals/CrystalTiles.h"
#include "production/crystals/Crystals.h"
#include "production/crystals/RippleSurface.h"
#include "tests/production/crystals/RandomStateAfter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr float kClose = 1e-5f;

// A scene with only the field's storage, as init leaves it.
struct Field {
  // The three null arguments work only as long as building the field touches neither screen,
  // adapter nor context.
  Field() : scene(nullptr, nullptr, nullptr) {
    scene.instanceCount = Crystals::kCrystalCount;
    scene.instanceStride = sizeof(CrystalInstance);
    // The buffer must exist before build, which writes one record after another straight into
    // these bytes.
    scene.instanceData = std::make_unique<std::uint8_t[]>(sizeof(CrystalInstance) * Crystals::kCrystalCount);
  }

  // Each build overwrites the same buffer, so the records are copied out; that lets a test hold
  // the fields of two times side by side.
  std::vector<CrystalInstance> build(float time) {
    scene.buildCrystalInstances(time);
    std::vector<CrystalInstance> records(Crystals::kCrystalCount);
    std::memcpy(records.data(), scene.instanceData.get(), records.size() * sizeof(CrystalInstance));
    return records;
  }

  Crystals scene;
};

// A row of a rotation has length 1, so the length of row 0, 1 or 2 is the crystal's uniform scale.
// Row 3 is the position and has no such meaning.
float rowLength(const CrystalInstance& record, int row) {
  const float* r = record.world[row];
  return std::sqrt(r[0] * r[0] + r[1] * r[1] + r[2] * r[2]);
}

}  // namespace

TEST(CrystalField, TheFirstRecordComesFromTheFirstSevenDraws) {
  // The same seed the field uses for itself, so these seven values are the ones the first crystal
  // consumes.
  seedRandom(11311);
  const int expected[] = {4207, 13664, 2625, 11570, 22926, 26398, 20466};
  for (int value : expected) EXPECT_EQ(randomDraw(), value);

  Field field;
  const CrystalInstance first = field.build(0.0f).front();
  // The position fits the third and second draws: 2625 mod 1000 is 625, and 625 / 100 - 5 is x
  // 1.25; 13664 leaves 664, which is z 1.64. Swapping two draws in the builder would therefore
  // move every crystal.
  const float rows[4][4] = {
      {0.030064f, 0, 0.022425f, 0}, {0, 0.037506f, 0, 0}, {-0.022425f, 0, 0.030064f, 0}, {1.25f, 0.2553f, 1.64f, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(first.world[r][c], rows[r][c], 2e-5f) << r << "," << c;
  EXPECT_NEAR(first.tint[0], 0.233f, kClose);
  EXPECT_NEAR(first.tint[1], 0.89175f, kClose);
  EXPECT_NEAR(first.tint[2], 0.8835f, kClose);
}

TEST(CrystalField, EveryCallDrawsTheSameCountAndOnlyTheScalesPulse) {
  Field field;
  const std::vector<CrystalInstance> still = field.build(0.0f);
  // The end state depends only on the seed and the number of draws, so whatever draws next gets
  // the same numbers at any time value.
  EXPECT_EQ(randomState(), randomStateAfter(11311, Crystals::kCrystalFieldDraws));
  // Draws made before the call do not change the field.
  for (int i = 0; i < 17; ++i) randomDraw();
  const std::vector<CrystalInstance> later = field.build(2.5f);
  EXPECT_EQ(randomState(), randomStateAfter(11311, Crystals::kCrystalFieldDraws));

  int scaled = 0;
  for (std::size_t i = 0; i < still.size(); ++i) {
    const CrystalInstance& a = still[i];
    const CrystalInstance& b = later[i];
    for (int c = 0; c < 3; ++c) {
      // Exact equality, since position and tint come from the draws and time has no part in them.
      EXPECT_EQ(a.world[3][c], b.world[3][c]);
      EXPECT_EQ(a.tint[c], b.tint[c]);
    }
    const float scaleA = rowLength(a, 1);
    const float scaleB = rowLength(b, 1);
    // Adds 1 for each crystal whose scale differs between the two times.
    scaled += scaleA != scaleB;
    // The same turn about y at another uniform scale.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(a.world[r][c] / scaleA, b.world[r][c] / scaleB, kClose);
    EXPECT_GE(scaleA, 0.01f - kClose);
    EXPECT_LE(scaleA, 0.1207f);
  }
  // A floor rather than the full count, so crystals whose scales happen to agree at both times are
  // allowed.
  EXPECT_GT(scaled, 9000);
}

TEST(CrystalField, CrystalsStandOnTheRippleSurfaceInsideThePatch) {
  Field field;
  for (const CrystalInstance& record : field.build(0.0f)) {
    const float x = record.world[3][0];
    const float z = record.world[3][2];
    // The range is half open: remainders 0 to 999 over 100, less 5, give -5 to 4.99, so 5 itself
    // is never reached.
    EXPECT_GE(x, -5.0f);
    EXPECT_LT(x, 5.0f);
    EXPECT_GE(z, -5.0f);
    EXPECT_LT(z, 5.0f);
    // Exact, because the height must come from the very x and z that are stored; a height taken
    // from other values would leave crystals floating or sunk.
    EXPECT_EQ(record.world[3][1], rippleHeight(x, z));
  }
}

TEST(RippleSurface, GridCornersTrianglesAndNormals) {
  const std::vector<MeshVertex> vertices = rippleVertices();
  const std::vector<std::uint32_t> indices = rippleIndices();
  // A grid of 100 by 100 vertices has 99 by 99 cells, each with two triangles, so 99 * 99 * 6 =
  // 58806 indices.
  ASSERT_EQ(vertices.size(), 10000u);
  ASSERT_EQ(indices.size(), 58806u);

  const std::vector<std::uint32_t> firstTwo(indices.begin(), indices.begin() + 6);
  const std::vector<std::uint32_t> lastTwo(indices.end() - 6, indices.end());
  // With 100 vertices to a row, cell 0 has corners 0, 1, 100 and 101, and the last cell starts at
  // 9898. The order inside each triangle is checked too, since it decides which side faces front.
  EXPECT_EQ(firstTwo, (std::vector<std::uint32_t>{100, 1, 0, 100, 101, 1}));
  EXPECT_EQ(lastTwo, (std::vector<std::uint32_t>{9998, 9899, 9898, 9998, 9999, 9899}));

  const struct {
    std::size_t index;
    float x, y, z;
  } corners[] = {{0, -5.0f, -0.19825f, -5.0f}, {9999, 4.9f, -0.39655f, 4.9f}};
  // A step of 0.1 from -5 puts the hundredth vertex at 4.9.
  for (const auto& corner : corners) {
    const MeshVertex& v = vertices[corner.index];
    EXPECT_NEAR(v.position[0], corner.x, kClose);
    EXPECT_NEAR(v.position[1], corner.y, 1e-4f);
    EXPECT_NEAR(v.position[2], corner.z, kClose);
  }

  for (const MeshVertex& v : vertices) {
    EXPECT_LT(v.position[0], 5.0f);
    EXPECT_LT(v.position[2], 5.0f);
    EXPECT_EQ(v.uv[0], 0.0f);
    EXPECT_EQ(v.uv[1], 0.0f);
    const float x = v.position[0];
    const float z = v.position[2];
    // The differences as they are, beside an up component of 0.005.
    const float dx = rippleHeight(x + 0.001f, z) - rippleHeight(x - 0.001f, z);
    // Neither difference is divided by its 0.002 span. A slope of 1 thus gives 0.002 beside 0.005,
    // a lean of about 22 degrees; dividing would change the shading of the whole ground.
    const float dz = rippleHeight(x, z + 0.001f) - rippleHeight(x, z - 0.001f);
    const float length = std::sqrt(dx * dx + 0.005f * 0.005f + dz * dz);
    EXPECT_NEAR(v.normal[0], dx / length, kClose);
    EXPECT_NEAR(v.normal[1], 0.005f / length, kClose);
    EXPECT_NEAR(v.normal[2], dz / length, kClose);
  }
  for (std::uint32_t index : indices) EXPECT_LT(index, 10000u);
}

TEST(CrystalTiles, TheViewConeSkipsTilesBehindTheCamera) {
  const Vector4 eye{3.0f, 2.0f, -8.0f, 0.0f};
  const std::vector<CrystalTile> tiles = crystalTilesInView(eye, {-1.0f, 0.5f, 0.0f, 0.0f});
  // Eight of the nine tiles remain. The view runs along (-4, -1.5, 8), and the centre of the tile
  // at (10, -10) lies at (7, -2, -2) from the eye, giving a dot product of -41, so it is behind.
  ASSERT_EQ(tiles.size(), 8u);
  for (const CrystalTile& tile : tiles) EXPECT_FALSE(tile.offsetX == 10.0f && tile.offsetZ == -10.0f);
  // Looking away from the field, high above it, sees none.
  EXPECT_TRUE(crystalTilesInView({0.0f, 5.0f, -30.0f, 0.0f}, {0.0f, 5.0f, -40.0f, 0.0f}).empty());
  // Looking straight down on the centre sees the corners it shares with every other tile.
  EXPECT_EQ(crystalTilesInView({0.0f, 12.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.001f, 0.0f}).size(), 9u);
}

TEST(CrystalTiles, TheTileViewIsTheTranslationBeforeTheCameraView) {
  Camera camera;
  camera.right = {0.8f, 0.0f, -0.6f, 0.0f};
  camera.up = {0.0f, 1.0f, 0.0f, 0.0f};
  camera.forward = {0.6f, 0.0f, 0.8f, 0.0f};
  camera.eye = {3.0f, 2.0f, -8.0f, 0.0f};
  const Matrix4 view = camera.view();
  // The columns are the camera's axes, and the last row holds the negated dot products with the
  // eye: for right, 3 * 0.8 + 8 * 0.6 = 7.2 gives -7.2.
  const float rows[4][4] = {{0.8f, 0, 0.6f, 0}, {0, 1, 0, 0}, {-0.6f, 0, 0.8f, 0}, {-7.2f, -2, 4.6f, 1}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(view.m[r][c], rows[r][c], kClose);
  // Vectors are rows, so the left factor acts first and the offset is in world space. It adds 10
  // times row 0 to the last row: -7.2 + 8 = 0.8 and 4.6 + 6 = 10.6. In the other order the tile
  // would shift along the camera's right axis, to 2.8.
  const Matrix4 tileView = Matrix4::translation(10.0f, 0.0f, 0.0f) * view;
  const float translation[4] = {0.8f, -2.0f, 10.6f, 1.0f};
  for (int c = 0; c < 4; ++c) EXPECT_NEAR(tileView.m[3][c], translation[c], kClose);
}

TEST(CrystalMirror, ThePlaneRocksAboutTheYAxis) {
  const struct {
    float time;
    Vector4 normal;
  } cases[] = {{0.0f, {1, 0, 0, 0}}, {0.7f, {0.98183f, 0, 0.18975f, 0}}, {-0.7f, {0.98183f, 0, -0.18975f, 0}}};
  // The cases fit (1, 0, 0.3 sin t) brought to unit length: at 0.7 the z part is 0.19327 before
  // and 0.18975 after. Opposite times mirror z, while y stays exactly 0, which keeps the plane
  // upright.
  for (const auto& c : cases) {
    const Vector4 n = Crystals::mirrorNormalAt(c.time);
    EXPECT_NEAR(n.x, c.normal.x, kClose) << c.time;
    EXPECT_EQ(n.y, 0.0f);
    EXPECT_NEAR(n.z, c.normal.z, kClose) << c.time;
    EXPECT_EQ(n.w, 0.0f);
  }
}
