// The plates form of the figure: six vertices per quad with its face normal and its own random
// value, and a clear model error for any polygon that is not a quad.

#include "production/plates/PlateQuads.h"

#include "engine/Random.h"
#include "toolkit/MeshLayer.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

constexpr std::uint32_t kSeed = 777;

// A layer of the polygons (point indices) over a row of points along x at y 0 and 1.
MeshLayer& buildLayer(MeshLayer& layer, const std::vector<std::vector<std::int32_t>>& polygons) {
  for (int i = 0; i < 10; ++i) {
    layer.points.push_back({static_cast<float>(i / 2), static_cast<float>(i % 2), 0.25f * static_cast<float>(i), {}});
  }
  std::size_t cornerCount = 0;
  for (const auto& corners : polygons) {
    MeshPolygon polygon;
    polygon.cornerCount = static_cast<std::int32_t>(corners.size());
    layer.polygons.push_back(polygon);
    cornerCount += corners.size();
  }
  layer.growPolygons(0, cornerCount);
  for (std::size_t p = 0; p < polygons.size(); ++p)
    for (std::size_t c = 0; c < polygons[p].size(); ++c) layer.polygons[p].corners[c].point = polygons[p][c];
  layer.computeFaceNormals();
  return layer;
}

TEST(PlateQuads, EachQuadGivesSixVerticesWithItsFaceNormalAndOneSharedRandomValue) {
  MeshLayer layer;
  buildLayer(layer, {{0, 1, 3, 2}, {2, 3, 5, 4}, {4, 5, 7, 6}, {6, 7, 9, 8}});
  seedRandom(kSeed);
  const std::vector<MeshVertex> vertices = plateQuadVertices(layer, "strip.lwo");
  const std::uint32_t after = randomState();

  seedRandom(kSeed);
  ASSERT_EQ(vertices.size(), 6 * layer.polygons.size());
  const std::int32_t order[] = {0, 1, 2, 0, 2, 3};
  for (std::size_t q = 0; q < layer.polygons.size(); ++q) {
    const MeshPolygon& polygon = layer.polygons[q];
    const float v = static_cast<float>(randomDraw() % 1000) / 100000.0f;
    EXPECT_LE(v, 0.00999f);
    for (std::size_t k = 0; k < 6; ++k) {
      const MeshVertex& vertex = vertices[6 * q + k];
      const MeshPoint& point = layer.points[static_cast<std::size_t>(polygon.corners[order[k]].point)];
      EXPECT_EQ(vertex.position[0], point.x);
      EXPECT_EQ(vertex.position[1], point.y);
      EXPECT_EQ(vertex.position[2], point.z);
      for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(vertex.normal[axis], polygon.normal[axis]);
      EXPECT_EQ(vertex.uv[0], v) << "quad " << q;
      EXPECT_EQ(vertex.uv[1], 0.0f);
    }
  }
  // One draw per quad, no more.
  EXPECT_EQ(after, randomState());
}

TEST(PlateQuads, APolygonThatIsNotAQuadIsAModelErrorNamingTheFileAndThePolygon) {
  const std::pair<std::vector<std::vector<std::int32_t>>, const char*> cases[] = {
      {{{0, 1, 3, 2}, {2, 3, 5}, {4, 5, 7, 6}}, "polygon 1 has 3 corners"},
      {{{0, 1, 3, 2}, {2, 3, 5, 4}, {4, 5, 7}}, "polygon 2 has 3 corners"},
      {{{0, 1, 3, 2, 4}}, "polygon 0 has 5 corners"},
  };
  for (const auto& [polygons, what] : cases) {
    MeshLayer layer;
    buildLayer(layer, polygons);
    EXPECT_DEATH(plateQuadVertices(layer, "bent.lwo"),
                 std::string("Fatal error: Model <data//meshes//bent.lwo>: ") + what + "; plates are quads of 4")
        << what;
  }
}

}  // namespace
