/*
 * Checks the vertex and index arrays that MeshBuilder's shapes append: positions, normals, texture
 * coordinates and winding. Winding is tested through the index list, by comparing the cross
 * product of a triangle's edges with the stored normal or the outward direction, so a wrong index
 * fails as well as a wrong position. Array sizes are asserted first where elements are then read
 * by number, because a failed ASSERT leaves the test before the access.
 */
#include "toolkit/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

namespace {

// w must be exactly 0 for positions as well as normals, so points do not carry a homogeneous 1.
void expectVector(const Vector4& actual, float x, float y, float z) {
  EXPECT_NEAR(actual.x, x, 1e-6f);
  EXPECT_NEAR(actual.y, y, 1e-6f);
  EXPECT_NEAR(actual.z, z, 1e-6f);
  EXPECT_EQ(actual.w, 0.0f);
}

// The unnormalised normal of triangle t by the model rule (P1 - P0) x (P2 - P0).
Vector4 triangleNormal(const MeshBuilder& b, std::size_t t) {
  const Vector4& p0 = b.positions[b.indices[3 * t]];
  const Vector4& p1 = b.positions[b.indices[3 * t + 1]];
  const Vector4& p2 = b.positions[b.indices[3 * t + 2]];
  return cross3(p1 - p0, p2 - p0);
}

TEST(MeshBuilder, QuadCornersNormalUvsAndIndices) {
  MeshBuilder b;
  b.addQuad({0, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0});
  ASSERT_EQ(b.positions.size(), 4u);
  // The corners run origin, second edge, both edges, first edge. Triangle 0, 1, 2 then has the
  // normal (0,1,0) x (1,1,0) = (0,0,-1), which matches the stored one.
  const float corners[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  const TexCoord uvs[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
  for (std::size_t i = 0; i < 4; ++i) {
    expectVector(b.positions[i], corners[i][0], corners[i][1], 0);
    expectVector(b.normals[i], 0, 0, -1);
    EXPECT_EQ(b.uvs[i].u, uvs[i].u);
    EXPECT_EQ(b.uvs[i].v, uvs[i].v);
  }
  EXPECT_EQ(b.indices, (std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3}));
}

TEST(MeshBuilder, BoxFacesPointOutwardsAndAreWoundToTheirNormal) {
  MeshBuilder b;
  b.addBox({0, 0, 0, 0}, {2, 2, 2, 0});
  ASSERT_EQ(b.positions.size(), 24u);
  ASSERT_EQ(b.indices.size(), 36u);
  std::set<std::tuple<int, int, int>> normals;
  for (std::size_t face = 0; face < 6; ++face) {
    const Vector4 n = b.normals[4 * face];
    // Equal normals collapse in the set, so a final size of 6 means six different directions. The
    // casts truncate: a component of 0.999 would become 0.
    normals.insert({static_cast<int>(n.x), static_cast<int>(n.y), static_cast<int>(n.z)});
    for (std::size_t i = 4 * face; i < 4 * face + 4; ++i) {
      const Vector4& p = b.positions[i];
      EXPECT_FLOAT_EQ(std::fabs(p.x), 1.0f);
      EXPECT_FLOAT_EQ(std::fabs(p.y), 1.0f);
      EXPECT_FLOAT_EQ(std::fabs(p.z), 1.0f);
      // Every corner lies on the face its normal names.
      EXPECT_FLOAT_EQ(dot3(p, n), 1.0f);
    }
    // Clockwise seen from outside: the left-handed winding rule gives the outward normal.
    for (std::size_t t = 2 * face; t < 2 * face + 2; ++t) EXPECT_GT(dot3(triangleNormal(b, t), n), 0.0f);
  }
  EXPECT_EQ(normals.size(), 6u);
}

TEST(MeshBuilder, SphereCountsWindingAndPoles) {
  for (int n : {6, 16}) {
    MeshBuilder b;
    b.addSphere({1, 2, 3, 0}, 2.0f, n);
    // For n = 6 this is 49 vertices, with 6 * 6 * 2 = 72 triangles and so 216 indices.
    const std::size_t count = static_cast<std::size_t>((n + 1) * (n + 1));
    ASSERT_EQ(b.positions.size(), count);
    ASSERT_EQ(b.indices.size(), static_cast<std::size_t>(n * n * 2 * 3));
    // With the centre at y = 2 and radius 2, the first vertex is the lowest point, y = 0, and the
    // last the highest, y = 4.
    expectVector(b.positions.front(), 1, 0, 3);
    expectVector(b.positions.back(), 1, 4, 3);
    for (std::size_t i = 0; i < count; ++i) {
      const Vector4 offset = b.positions[i] - Vector4{1, 2, 3, 0};
      EXPECT_NEAR(std::sqrt(dot3(offset, offset)), 2.0f, 1e-5f);
      EXPECT_NEAR(dot3(b.normals[i], b.normals[i]), 1.0f, 1e-5f);
    }
    // Triangles away from the poles face outwards.
    for (std::size_t t = 0; t < b.indices.size() / 3; ++t) {
      const Vector4 normal = triangleNormal(b, t);
      // Near a pole two corners can coincide, and the cross product then has no usable direction.
      // The limit is on the squared length, so it skips normals shorter than 1e-5.
      if (dot3(normal, normal) < 1e-10f) continue;
      const Vector4 centroid = (b.positions[b.indices[3 * t]] + b.positions[b.indices[3 * t + 1]] +
                                b.positions[b.indices[3 * t + 2]]) * (1.0f / 3) - Vector4{1, 2, 3, 0};
      EXPECT_GT(dot3(normal, centroid), 0.0f) << "triangle " << t;
    }
  }
  MeshBuilder none;
  // A negative segment count adds no positions and returns, whereas a count of 0 ends the program,
  // as the death test below shows.
  none.addSphere({}, 1.0f, -1);
  EXPECT_TRUE(none.positions.empty());
}

TEST(MeshBuilder, CylinderSharesSideVerticesAndCapsItsEnds) {
  MeshBuilder b;
  b.addCylinder({0, 1, 0, 0}, 0.5f, 2.0f);
  // The numbers fit 12 segments: 24 side vertices shared by 24 triangles, and 24 cap triangles
  // with three vertices of their own, which makes 72.
  ASSERT_EQ(b.positions.size(), 24u + 72u);
  ASSERT_EQ(b.indices.size(), 3u * (24u + 24u));
  for (std::size_t i = 0; i < 24; ++i) {
    EXPECT_NEAR(b.normals[i].y, 0.0f, 1e-6f);
    EXPECT_NEAR(b.positions[i].x * b.positions[i].x + b.positions[i].z * b.positions[i].z, 0.25f, 1e-5f);
    EXPECT_TRUE(std::fabs(b.positions[i].y) < 1e-6f || std::fabs(b.positions[i].y - 2.0f) < 1e-6f);
  }
  for (std::size_t i = 24; i < 96; ++i) EXPECT_EQ(std::fabs(b.normals[i].y), 1.0f);
  // Every side, bottom and top triangle faces its own normal's way.
  for (std::size_t t = 0; t < b.indices.size() / 3; ++t) {
    EXPECT_GT(dot3(triangleNormal(b, t), b.normals[b.indices[3 * t]]), 0.0f) << "triangle " << t;
  }
}

TEST(MeshBuilder, AddVertexReusesNearPositionsKeepingTheFirstAttributes) {
  MeshBuilder b;
  EXPECT_EQ(b.addVertex({1, 1, 1, 0}, {0, 1, 0, 0}, {0.25f, 0.5f}), 0);
  // Closeness is judged per axis. This point is off by 0.0009 on two axes, about 0.00127 in
  // distance, and is still merged, while 0.0011 on one axis makes a new vertex.
  EXPECT_EQ(b.addVertex({1.0009f, 0.9991f, 1, 0}, {1, 0, 0, 0}, {1, 1}), 0);
  EXPECT_EQ(b.addVertex({1.0011f, 1, 1, 0}, {1, 0, 0, 0}, {1, 1}), 1);
  EXPECT_EQ(b.normals[0].y, 1.0f);
  EXPECT_EQ(b.uvs[0].u, 0.25f);
  b.clear();
  EXPECT_TRUE(b.positions.empty() && b.normals.empty() && b.uvs.empty() && b.indices.empty());
}

TEST(MeshBuilderDeathTest, ProgrammingErrorsStop) {
  EXPECT_DEATH(MeshBuilder().addCylinder({}, 0.0f, 1.0f), "radius");
  EXPECT_DEATH(MeshBuilder().addSphere({}, 1.0f, 0), "0 segments");
  // 16384 quads use 65536 vertices, as many as a 16-bit index can name; the loop asks for one quad
  // more.
  EXPECT_DEATH(
      {
        MeshBuilder b;
        for (int i = 0; i < 16385; ++i) b.addQuad({}, {1, 0, 0, 0}, {0, 1, 0, 0});
      },
      "65536");
}

}  // namespace
