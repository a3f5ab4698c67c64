#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "tools/meshgen/Icosphere.h"
#include "tools/meshgen/LayerAssembly.h"
#include "tools/meshgen/Models.h"

namespace meshgen {

namespace {

constexpr int kPieceCount = 5;
constexpr float kBallRadius = 0.8f;
constexpr int kBallSubdivisions = 4;
constexpr float kMarkerDistance = 0.3f;
// Smooth across the lumps of the shell, crisp where the shell meets the cut faces.
constexpr float kSmoothingAngle = 0.6f;
// Points closer than this are one point: the faces of a piece share their corners, and the
// crumbs the cuts leave where three pieces meet collapse.
constexpr float kWeldDistance = 2e-4f;
// A corner this near a cutting plane is on it, so the cut leaves no sliver beside it.
constexpr float kPlaneTolerance = 1e-5f;

// A convex polygon's corners, each with whether the edge it starts lies on a cut plane.
struct Corner {
  Vec3 position;
  bool cutEdge = false;
};

float planeSide(Vec3 p, Vec3 normal) {
  const float side = dot(p, normal);
  return std::fabs(side) < kPlaneTolerance ? 0.0f : side;
}

// The part of the polygon on the side of the plane through the origin that the normal points
// to (corners on the plane kept); the edge closing the cut lies on the plane.
std::vector<Corner> clipToPlane(const std::vector<Corner>& polygon, Vec3 normal) {
  std::vector<Corner> kept;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Corner& current = polygon[i];
    const Corner& next = polygon[(i + 1) % polygon.size()];
    const float a = planeSide(current.position, normal);
    const float b = planeSide(next.position, normal);
    auto crossing = [&] { return lerp(current.position, next.position, a / (a - b)); };
    if (a >= 0.0f) {
      kept.push_back(current);
      if (b < 0.0f) kept.push_back({crossing(), true});
    } else if (b >= 0.0f) {
      kept.push_back({crossing(), current.cutEdge});
    }
  }
  // A cut through a corner on the plane repeats that corner: the first of the two starts an edge
  // of no length and goes.
  std::vector<Corner> distinct;
  for (size_t i = 0; i < kept.size(); ++i) {
    const Vec3 apart = kept[(i + 1) % kept.size()].position - kept[i].position;
    if (kept.size() > 1 && dot(apart, apart) == 0.0f) continue;
    distinct.push_back(kept[i]);
  }
  return distinct;
}

// Builds a shape whose faces share corners that lie at the same place.
class WeldedShape {
public:
  uint32_t pointAt(Vec3 position) {
    for (uint32_t i = 0; i < shape.points.size(); ++i) {
      const Vec3 apart = shape.points[i] - position;
      if (dot(apart, apart) < kWeldDistance * kWeldDistance) return i;
    }
    shape.points.push_back(position);
    return static_cast<uint32_t>(shape.points.size() - 1);
  }

  // Triangles that welding collapses are left out.
  void addTriangle(Vec3 a, Vec3 b, Vec3 c) {
    Face face;
    face.corners = {pointAt(a), pointAt(b), pointAt(c)};
    if (face.corners[0] == face.corners[1] || face.corners[1] == face.corners[2] || face.corners[2] == face.corners[0])
      return;
    shape.faces.push_back(std::move(face));
  }

  Shape shape;
};

// The ball's surface where its direction is the nearest of the five, cut exactly along the
// planes half way between directions, closed by flat faces from the cut edges to the centre.
Shape wedge(const Shape& ball, const Vec3 (&directions)[kPieceCount], int piece) {
  WeldedShape wedge;
  for (const Face& face : ball.faces) {
    std::vector<Corner> polygon;
    for (uint32_t corner : face.corners) polygon.push_back({ball.points[corner]});
    for (int other = 0; other < kPieceCount && !polygon.empty(); ++other)
      if (other != piece) polygon = clipToPlane(polygon, directions[piece] - directions[other]);
    for (size_t i = 1; i + 1 < polygon.size(); ++i)
      wedge.addTriangle(polygon[0].position, polygon[i].position, polygon[i + 1].position);
    for (size_t i = 0; i < polygon.size(); ++i)
      if (polygon[i].cutEdge)
        wedge.addTriangle(polygon[(i + 1) % polygon.size()].position, polygon[i].position, {0.0f, 0.0f, 0.0f});
  }
  wedge.shape.orientOutward();
  return wedge.shape;
}

}  // namespace

// One lumpy ball split radially into five wedges, one per layer 0-4, each the part nearest its
// own direction; layers 5-9 hold one point each, the metaball centre inside wedge 0-4.
lwo2::Object buildBlobs() {
  const Vec3 directions[kPieceCount] = {normalize({0.15f, 1.0f, 0.1f}), normalize({-0.1f, -1.0f, -0.15f}),
                                        normalize({1.0f, 0.1f, 0.0f}), normalize({-0.5f, 0.05f, 0.87f}),
                                        normalize({-0.5f, -0.1f, -0.87f})};
  const Shape ball = icosphere({0.0f, 0.0f, 0.0f}, kBallRadius, kBallSubdivisions, [](Vec3 d) {
    return 0.06f * std::sin(5.0f * d.x + 1.0f) * std::sin(4.0f * d.y) + 0.04f * std::cos(6.0f * d.z);
  });
  lwo2::Object object;
  object.surfaces = {{"blob", {0.8f, 0.8f, 0.85f}, 1.0f, kSmoothingAngle}};
  for (int j = 0; j < kPieceCount; ++j) {
    const auto number = static_cast<uint16_t>(j);
    object.layers.push_back(makeLayer({number, "blob" + std::to_string(j)}, wedge(ball, directions, j)));
  }
  for (int j = 0; j < kPieceCount; ++j) {
    Shape marker;
    marker.points.push_back(directions[j] * kMarkerDistance);
    object.layers.push_back(makeLayer(
        {static_cast<uint16_t>(kPieceCount + j), "centre" + std::to_string(j), static_cast<uint16_t>(j)}, marker));
  }
  return object;
}

}  // namespace meshgen
