#include "toolkit/LwoReader.h"

#include "tests/toolkit/LwoFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Normal {
  float x, y, z;
};

void expectNormal(const float* actual, Normal expected) {
  EXPECT_FLOAT_EQ(actual[0], expected.x);
  EXPECT_FLOAT_EQ(actual[1], expected.y);
  EXPECT_FLOAT_EQ(actual[2], expected.z);
}

// A flat quad as two triangles sharing the edge between points 0 and 2, both of surface "s" with
// the given angle (negative: no SMAN); a non-zero group puts the second one in that smoothing group.
std::unique_ptr<Mesh> twoTriangles(float angle, std::uint32_t secondGroup = 0) {
  LwoWriter w;
  w.tags({"s"}).points({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  w.polygons({{0, 1, 2}, {0, 2, 3}}).polygonTags("SURF", {{0, 0}, {1, 0}});
  if (secondGroup) w.polygonTags("SMGP", {{1, secondGroup}});
  w.surface("s", angle);
  std::vector<std::uint8_t> bytes = w.file();
  return readLwoData("pair.lwo", bytes.data(), bytes.size());
}

// A right-angle crease: triangle A in the z = 0 plane (normal -z), triangle B in the y = 0 plane
// (normal -y), sharing the edge from (0, 0, 0) to (1, 0, 0).
std::unique_ptr<Mesh> crease(float angle) {
  LwoWriter w;
  w.tags({"s"}).points({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
  w.polygons({{0, 1, 2}, {0, 2, 3}}).polygonTags("SURF", {{0, 0}, {1, 0}}).surface("s", angle);
  std::vector<std::uint8_t> bytes = w.file();
  return readLwoData("crease.lwo", bytes.data(), bytes.size());
}

TEST(MeshLayerNormals, CoplanarTrianglesWithinTheAngleShareSummedNormals) {
  std::unique_ptr<Mesh> mesh = twoTriangles(1.0f);
  ASSERT_NE(mesh, nullptr);
  const MeshLayer& layer = *mesh->layers[0];
  expectNormal(layer.polygons[0].normal, {0, 0, -1});
  expectNormal(layer.polygons[1].normal, {0, 0, -1});
  // Corners on the shared points 0 and 2 add the neighbour's face normal (length 2, not
  // normalised); points 1 and 3 have only their own polygon.
  expectNormal(layer.polygons[0].corners[0].normal, {0, 0, -2});
  expectNormal(layer.polygons[0].corners[1].normal, {0, 0, -1});
  expectNormal(layer.polygons[0].corners[2].normal, {0, 0, -2});
  expectNormal(layer.polygons[1].corners[0].normal, {0, 0, -2});
  expectNormal(layer.polygons[1].corners[1].normal, {0, 0, -2});
  expectNormal(layer.polygons[1].corners[2].normal, {0, 0, -1});
}

TEST(MeshLayerNormals, NoSmoothingGivesFaceNormalsAtEveryCorner) {
  // Angle 0, no SMAN at all, and neighbours in another smoothing group.
  const std::pair<float, std::uint32_t> cases[] = {{0.0f, 0}, {-1.0f, 0}, {1.0f, 2}};
  for (const auto& [angle, group] : cases) {
    std::unique_ptr<Mesh> mesh = twoTriangles(angle, group);
    ASSERT_NE(mesh, nullptr);
    for (const MeshPolygon& polygon : mesh->layers[0]->polygons) {
      for (int c = 0; c < polygon.cornerCount; ++c) expectNormal(polygon.corners[c].normal, {0, 0, -1});
    }
  }
}

TEST(MeshLayerNormals, CreaseSharperThanTheAngleStaysSharp) {
  std::unique_ptr<Mesh> sharp = crease(0.5f);
  ASSERT_NE(sharp, nullptr);
  const MeshLayer& layer = *sharp->layers[0];
  expectNormal(layer.polygons[0].normal, {0, 0, -1});
  expectNormal(layer.polygons[1].normal, {0, -1, 0});
  for (const MeshPolygon& polygon : layer.polygons) {
    for (int c = 0; c < polygon.cornerCount; ++c) expectNormal(polygon.corners[c].normal, {polygon.normal[0], polygon.normal[1], polygon.normal[2]});
  }
  // At 1.6 radians (above 90 degrees) the shared corners 0 and 2 blend both faces.
  std::unique_ptr<Mesh> smooth = crease(1.6f);
  ASSERT_NE(smooth, nullptr);
  expectNormal(smooth->layers[0]->polygons[0].corners[0].normal, {0, -1, -1});
  expectNormal(smooth->layers[0]->polygons[1].corners[1].normal, {0, -1, -1});
  expectNormal(smooth->layers[0]->polygons[0].corners[1].normal, {0, 0, -1});
}

TEST(MeshLayerNormals, NormalMapRecordReplacesOnlyTheFirstMatchingCornerOfItsPolygon) {
  LwoWriter w;
  w.tags({"s"});
  w.points({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {0, 2, 0}, {1, 2, 0}});
  // Polygon 3 uses point 7 twice; polygon 2 uses it once.
  w.polygons({{0, 3, 1}, {1, 4, 2}, {4, 7, 5}, {3, 7, 4, 7}});
  w.polygonTags("SURF", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}).surface("s", 1.0f);
  w.normalMap({{7, 3, 9, 9, 9}, {7, 3, 0.5f, 0.25f, 0}, {5, 3, 7, 7, 7}});
  const std::vector<std::uint8_t> bytes = w.file();
  std::unique_ptr<Mesh> mesh = readLwoData("map.lwo", bytes.data(), bytes.size());
  ASSERT_NE(mesh, nullptr);
  const MeshLayer& layer = *mesh->layers[0];
  const MeshPolygon& polygon = layer.polygons[3];
  // The later record wins, stored as given (not normalised); point 5 is no corner of polygon 3.
  expectNormal(polygon.corners[1].normal, {0.5f, 0.25f, 0});
  EXPECT_NE(polygon.corners[3].normal[0], 0.5f);
  EXPECT_NE(layer.polygons[2].corners[1].normal[0], 0.5f);
  for (int c : {0, 2}) EXPECT_NE(polygon.corners[c].normal[0], 7.0f);
}

TEST(MeshLayerNormals, PointListsNamePolygonsPerUse) {
  LwoWriter w;
  w.tags({"s"}).points({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {5, 5, 5}});
  w.polygons({{0, 1, 2}, {2, 1, 0, 1}}).polygonTags("SURF", {{0, 0}, {1, 0}}).surface("s");
  const std::vector<std::uint8_t> bytes = w.file();
  std::unique_ptr<Mesh> mesh = readLwoData("lists.lwo", bytes.data(), bytes.size());
  ASSERT_NE(mesh, nullptr);
  const MeshLayer& layer = *mesh->layers[0];
  EXPECT_EQ(layer.points[0].polygons, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(layer.points[1].polygons, (std::vector<std::int32_t>{0, 1, 1}));
  EXPECT_TRUE(layer.points[3].polygons.empty());
}

TEST(MeshLayerNormals, DegeneratePolygonsKeepZeroNormalsAndDoNotSpreadNaN) {
  LwoWriter w;
  w.tags({"s"}).points({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1e30f, 0}, {1e30f, 0, 0}});
  // A triangle, a zero-area one on the same points, a line, and one whose cross product overflows.
  w.polygons({{0, 1, 2}, {0, 2, 3}, {0, 1}, {0, 4, 5}});
  w.polygonTags("SURF", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}).surface("s", 3.0f);
  const std::vector<std::uint8_t> bytes = w.file();
  std::unique_ptr<Mesh> mesh = readLwoData("flat.lwo", bytes.data(), bytes.size());
  ASSERT_NE(mesh, nullptr);
  const MeshLayer& layer = *mesh->layers[0];
  for (int p : {1, 2, 3}) expectNormal(layer.polygons[static_cast<std::size_t>(p)].normal, {0, 0, 0});
  for (const MeshPolygon& polygon : layer.polygons) {
    for (int c = 0; c < polygon.cornerCount; ++c) {
      for (float v : polygon.corners[c].normal) EXPECT_TRUE(std::isfinite(v));
    }
  }
  expectNormal(layer.polygons[0].corners[0].normal, {0, 0, -1});
}

}  // namespace
