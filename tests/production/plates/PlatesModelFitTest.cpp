// The scene's models against its camera shots: no shot's eye ever enters the figure or comes
// closer to it than a little beyond the near plane, and the figure stands in the middle of the
// shells.

#include "tests/production/plates/PlatesFixture.h"
#include "toolkit/MeshCache.h"

#include <cmath>
#include <numeric>

namespace {

// The near plane (0.125) and a margin for the lens's width at the picture's corners.
constexpr float kClearance = 0.3f;
// Steps, not samples: the loop takes both ends of the shot, so 201 eye positions are tested.
constexpr int kSamplesPerShot = 200;

struct Triangle {
  Vector4 a, b, c;
  std::size_t piece;  // a point index naming the piece
};

// w is 0 so that differences and sums of points stay plain three-component vectors.
Vector4 pointOf(const MeshLayer& layer, const MeshCorner& corner) {
  const MeshPoint& p = layer.points[static_cast<std::size_t>(corner.point)];
  return {p.x, p.y, p.z, 0.0f};
}

// The layer's triangles, each with the connected piece of the model it belongs to.
std::vector<Triangle> trianglesOf(const MeshLayer& layer) {
  // Each point starts as its own piece, and each polygon joins its corners to its first one.
  // Pieces are joined by point index: two points at the same place under different indices stay
  // apart.
  std::vector<std::size_t> parent(layer.points.size());
  std::iota(parent.begin(), parent.end(), 0);
  // Follows the parents to the root and shortens the path on the way, so repeated lookups stay
  // quick.
  auto find = [&](std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  for (const MeshPolygon& polygon : layer.polygons)
    for (std::int32_t c = 1; c < polygon.cornerCount; ++c)
      parent[find(static_cast<std::size_t>(polygon.corners[c].point))] =
          find(static_cast<std::size_t>(polygon.corners[0].point));
  std::vector<Triangle> triangles;
  // Runs after the joining is complete, since a root found earlier could still be merged into
  // another. It takes corners 0 to 2, so the layer must consist of triangles.
  for (const MeshPolygon& polygon : layer.polygons)
    triangles.push_back({pointOf(layer, polygon.corners[0]), pointOf(layer, polygon.corners[1]),
                         pointOf(layer, polygon.corners[2]), find(static_cast<std::size_t>(polygon.corners[0].point))});
  return triangles;
}

// The foot of the perpendicular is clamped to the segment. For a at 0, b at x 2 and p at (3, 1,
// 0), t is 6 / 4, clamped to 1, and the distance to b is the root of 2. The ends must differ, as
// the squared length divides.
float distanceToSegment(const Vector4& p, const Vector4& a, const Vector4& b) {
  const Vector4 ab = b - a;
  const float t = std::clamp(dot3(p - a, ab) / dot3(ab, ab), 0.0f, 1.0f);
  const Vector4 d = p - (a + ab * t);
  return std::sqrt(dot3(d, d));
}

float distanceToTriangle(const Vector4& p, const Triangle& t) {
  const Vector4 normal = normalize3(cross3(t.b - t.a, t.c - t.a));
  // The height is signed, positive on the side the normal points to. It is the distance only if
  // the foot lies within the triangle; otherwise the nearest edge decides.
  const float height = dot3(p - t.a, normal);
  const Vector4 foot = p - normal * height;
  const bool inside = dot3(cross3(t.b - t.a, foot - t.a), normal) >= 0.0f &&
                      dot3(cross3(t.c - t.b, foot - t.b), normal) >= 0.0f &&
                      dot3(cross3(t.a - t.c, foot - t.c), normal) >= 0.0f;
  const bool mirrored = dot3(cross3(t.b - t.a, foot - t.a), normal) <= 0.0f &&
                        dot3(cross3(t.c - t.b, foot - t.b), normal) <= 0.0f &&
                        dot3(cross3(t.a - t.c, foot - t.c), normal) <= 0.0f;
  if (inside || mirrored) return std::fabs(height);
  return std::min({distanceToSegment(p, t.a, t.b), distanceToSegment(p, t.b, t.c), distanceToSegment(p, t.c, t.a)});
}

// Whether the ray from p along +x crosses the triangle.
bool crossesAlongX(const Vector4& p, const Triangle& t) {
  const Vector4 direction{1.0f, 0.0f, 0.0f, 0.0f};
  const Vector4 e1 = t.b - t.a;
  const Vector4 e2 = t.c - t.a;
  const Vector4 h = cross3(direction, e2);
  const float det = dot3(e1, h);
  // A ray parallel to the triangle counts as no crossing. The sign of det is ignored, so triangles
  // facing either way are counted.
  if (std::fabs(det) < 1e-9f) return false;
  const Vector4 s = p - t.a;
  const float u = dot3(s, h) / det;
  const Vector4 q = cross3(s, e1);
  const float v = dot3(direction, q) / det;
  // For p at the origin and a triangle (2, -1, -1), (2, 3, -1), (2, -1, 3), det is -16, u and v
  // are 0.25 and the distance is 2, a crossing. The last condition drops triangles behind p.
  return u >= 0.0f && v >= 0.0f && u + v <= 1.0f && dot3(e2, q) / det > 0.0f;
}

using PlatesModelFit = PlatesFixture;

TEST_F(PlatesModelFit, NoShotTakesTheCameraIntoOrAgainstTheFigure) {
  const MeshLayer& layer = *loadMesh("art_deco_body_med_vertexmap.lwo")->layers[0];
  const std::vector<Triangle> figure = trianglesOf(layer);
  for (std::size_t shot = 0; shot < scene->shots.size(); ++shot) {
    float nearest = 1e30f;
    for (int i = 0; i <= kSamplesPerShot; ++i) {
      const Vector4 eye = scene->shots[shot].eyeAt(static_cast<float>(i) / kSamplesPerShot);
      // An odd number of crossings means the eye is inside a closed piece. One total would not do:
      // inside two overlapping pieces the counts 1 and 1 add up to an even 2. Entries that are no
      // piece's root stay 0 and pass.
      std::vector<int> crossings(layer.points.size(), 0);  // by piece
      for (const Triangle& triangle : figure) {
        nearest = std::min(nearest, distanceToTriangle(eye, triangle));
        crossings[triangle.piece] += crossesAlongX(eye, triangle);
      }
      for (int count : crossings) ASSERT_EQ(count % 2, 0) << "shot " << shot << " at " << i << " is inside the figure";
    }
    EXPECT_GT(nearest, kClearance) << "shot " << shot;
  }
}

TEST_F(PlatesModelFit, TheFigureStandsInTheMiddleOfTheShellsAsTheSceneDrawsThem) {
  const Mesh& shells = *loadMesh("tet-v5_calibrated.lwo");
  Vector4 sum;
  for (const MeshPoint& p : shells.layers[0]->points) sum = sum + Vector4{p.x, p.y, p.z, 0.0f};
  // The mean of the points gets the same scale of 20 and then the offset. With the lift of 350 the
  // frame test expects, the model's own mean height must be near -17.5. The turn is left out: it
  // is about the y axis, and a mean close to that axis hardly moves.
  const Vector4 centre = sum * (20.0f / static_cast<float>(shells.layers[0]->points.size())) + platesTetraOffset;
  EXPECT_NEAR(centre.x, 0.0f, 0.5f);
  EXPECT_NEAR(centre.y, 0.0f, 0.5f);
  EXPECT_NEAR(centre.z, 0.0f, 0.5f);
  for (const char* surface : {"Weirdness", "outer", "dark"}) EXPECT_NE(shells.findSurface(surface), nullptr);
}

}  // namespace
