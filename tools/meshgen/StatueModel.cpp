#include <cmath>
#include <numbers>

#include "tools/meshgen/LayerAssembly.h"
#include "tools/meshgen/Loft.h"
#include "tools/meshgen/Models.h"

namespace meshgen {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr int roundSides = 32;
constexpr int limbSides = 12;

struct ProfileRing {
  float along;  // 0 at the start point, 1 at the end point
  float radius;
};

// A part swept from start to end through parallel elliptical rings (radius scaled by aspectU
// across the axis and x reference, by aspectV along the third axis; the reference is z, or x for
// parts along z), so every side quad is a planar trapezoid; flat quad caps close both ends.
Shape sweep(Vec3 start, Vec3 end, const std::vector<ProfileRing>& profile, float aspectU, float aspectV,
            int sides = limbSides) {
  Vec3 axis = normalize(end - start);
  Vec3 reference = std::fabs(axis.z) > 0.9f ? Vec3{1.0f, 0.0f, 0.0f} : Vec3{0.0f, 0.0f, 1.0f};
  Vec3 u = normalize(cross(axis, reference));
  Vec3 v = cross(u, axis);
  std::vector<Ring> rings;
  for (const ProfileRing& ring : profile)
    rings.push_back(ellipseRing(lerp(start, end, ring.along), u, v, ring.radius, sides, aspectU, aspectV));
  LoftOptions options;
  options.quadCaps = true;
  return loft(rings, options);
}

// An upright part round the vertical line through (0, 0, z): rings of (height, radius).
struct UprightRing {
  float height;
  float radius;
};

Shape upright(const std::vector<UprightRing>& profile, float aspectZ, float z = 0.0f, int sides = roundSides) {
  std::vector<ProfileRing> rings;
  const float bottom = profile.front().height;
  const float top = profile.back().height;
  for (const UprightRing& ring : profile) rings.push_back({(ring.height - bottom) / (top - bottom), ring.radius});
  return sweep({0.0f, bottom, z}, {0.0f, top, z}, rings, 1.0f, aspectZ, sides);
}

// An ellipsoid of the radii round centre, its caps small flat quads.
Shape ellipsoid(Vec3 centre, Vec3 radii, int sides = 24) {
  std::vector<ProfileRing> rings;
  constexpr int bands = 9;
  for (int i = 0; i <= bands; ++i) {
    const float angle = pi * (0.04f + 0.92f * static_cast<float>(i) / bands);
    rings.push_back({0.5f - 0.5f * std::cos(angle), std::sin(angle)});
  }
  return sweep(centre - Vec3{0.0f, radii.y, 0.0f}, centre + Vec3{0.0f, radii.y, 0.0f}, rings, radii.x, radii.z,
               sides);
}

// The gown, waist to hem: pleats all round, each a ridge between two valleys, the same shape on
// every ring so the pleated sides stay planar and the end caps convex.
Shape gown() {
  constexpr int pleats = 24;
  constexpr float depth = 0.045f;
  constexpr float aspectZ = 0.74f;
  const UprightRing profile[] = {{0.8f, 0.5f},    {0.35f, 0.62f},  {-0.25f, 0.75f}, {-1.0f, 0.72f},
                                 {-1.9f, 0.6f},   {-2.8f, 0.56f},  {-3.6f, 0.64f},  {-4.15f, 0.82f},
                                 {-4.42f, 0.98f}, {-4.5f, 1.0f}};
  std::vector<Ring> rings;
  for (const UprightRing& ring : profile) {
    Ring points;
    for (int j = 0; j < 2 * pleats; ++j) {
      const float angle = pi * static_cast<float>(j) / pleats;
      const float radius = ring.radius * (j % 2 == 1 ? 1.0f + depth : 1.0f - depth);
      points.push_back({radius * std::cos(angle), ring.height, radius * aspectZ * std::sin(angle)});
    }
    rings.push_back(points);
  }
  LoftOptions options;
  options.quadCaps = true;
  return loft(rings, options);
}

// A box of the half extents round centre, one quad per side.
Shape box(Vec3 centre, Vec3 half) {
  Shape shape;
  for (int i = 0; i < 8; ++i)
    shape.points.push_back(centre + Vec3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                         (i & 4) ? half.z : -half.z});
  shape.faces = {{{0, 2, 3, 1}}, {{4, 5, 7, 6}}, {{0, 1, 5, 4}}, {{2, 6, 7, 3}}, {{0, 4, 6, 2}}, {{1, 3, 7, 5}}};
  shape.orientOutward();
  return shape;
}

// A sun disc facing the front with rays of two lengths round it, held overhead.
Shape sun(Vec3 centre, float radius) {
  Shape shape = sweep(centre + Vec3{0.0f, 0.0f, 0.06f}, centre - Vec3{0.0f, 0.0f, 0.06f},
                      {{0.0f, radius * 0.9f}, {0.3f, radius}, {0.7f, radius}, {1.0f, radius * 0.9f}}, 1.0f, 1.0f,
                      24);
  constexpr int rays = 16;
  for (int k = 0; k < rays; ++k) {
    const float angle = 2.0f * pi * (static_cast<float>(k) + 0.5f) / rays;
    const Vec3 radial{std::cos(angle), std::sin(angle), 0.0f};
    const float reach = k % 2 == 0 ? 1.5f : 1.25f;
    shape.append(sweep(centre + radial * (radius * 0.95f), centre + radial * (radius * reach),
                       {{0.0f, 0.05f}, {1.0f, 0.02f}}, 1.0f, 0.6f, 6));
  }
  return shape;
}

// One raised arm, side -1 (the figure's right, seen from the front) or 1: shoulder, elbow, hand
// round the rim of the sun.
Shape arm(float side) {
  const Vec3 shoulder{side * 0.74f, 2.3f, 0.02f};
  const Vec3 elbow{side * 0.86f, 3.78f, 0.06f};
  const Vec3 wrist{side * 0.56f, 4.58f, 0.02f};
  const Vec3 fingers{side * 0.4f, 4.84f, 0.0f};
  Shape shape = sweep(shoulder, elbow, {{0.0f, 0.21f}, {0.15f, 0.22f}, {0.6f, 0.17f}, {1.0f, 0.14f}}, 1.0f, 1.0f);
  shape.append(ellipsoid(shoulder, {0.24f, 0.24f, 0.22f}, 16));
  shape.append(ellipsoid(elbow, {0.145f, 0.145f, 0.145f}, 12));
  shape.append(sweep(elbow, wrist, {{0.0f, 0.14f}, {0.4f, 0.14f}, {0.85f, 0.1f}, {1.0f, 0.09f}}, 1.0f, 1.0f));
  shape.append(sweep(wrist, fingers, {{0.0f, 0.09f}, {0.45f, 0.11f}, {1.0f, 0.06f}}, 1.0f, 0.55f, 8));
  return shape;
}

// A stylised figure in a pleated gown on a stepped plinth, 10.5 units from the plinth's foot
// (y = -5) to the top of the sun it holds up in both hands; it faces -z, its head centred at
// y = 3.5. Every face is a planar convex quad.
Shape statue() {
  Shape figure = box({0.0f, -4.875f, 0.0f}, {1.3f, 0.125f, 1.3f});
  figure.append(box({0.0f, -4.625f, 0.0f}, {1.08f, 0.125f, 1.08f}));
  figure.append(gown());
  // Bodice, waist to shoulders, and a stepped belt.
  figure.append(upright({{0.6f, 0.5f},
                         {1.0f, 0.54f},
                         {1.45f, 0.63f},
                         {1.85f, 0.7f},
                         {2.15f, 0.74f},
                         {2.4f, 0.68f},
                         {2.55f, 0.48f},
                         {2.64f, 0.24f}},
                        0.6f));
  figure.append(upright({{0.62f, 0.55f}, {0.8f, 0.55f}}, 0.64f));
  figure.append(upright({{0.8f, 0.52f}, {0.9f, 0.52f}}, 0.64f));
  figure.append(sweep({0.0f, 2.5f, 0.02f}, {0.0f, 3.16f, -0.04f}, {{0.0f, 0.2f}, {0.6f, 0.16f}, {1.0f, 0.17f}},
                      1.0f, 1.0f));
  // Face, the bobbed hair over its crown and back, and the nose.
  figure.append(ellipsoid({0.0f, 3.48f, -0.02f}, {0.33f, 0.47f, 0.4f}));
  figure.append(ellipsoid({0.0f, 3.62f, 0.09f}, {0.39f, 0.44f, 0.41f}));
  figure.append(sweep({0.0f, 3.52f, -0.34f}, {0.0f, 3.38f, -0.52f}, {{0.0f, 0.07f}, {0.7f, 0.06f}, {1.0f, 0.03f}}, 0.6f,
                      1.0f, 6));
  figure.append(arm(-1.0f));
  figure.append(arm(1.0f));
  figure.append(sun({0.0f, 4.97f, 0.0f}, 0.34f));
  return figure;
}

const lwo2::Surface bodySurface{"body", {0.45f, 0.45f, 0.25f}, 1.0f, 1.2f};

}  // namespace

// The figure as triangles with exported vertex normals on its curved sides; caps stay flat
// through their own smoothing group. High indices use the long index form.
lwo2::Object buildSmoothStatue() {
  Shape figure = statue();
  figure.triangulate();
  lwo2::Object object;
  object.surfaces = {bodySurface};
  object.longIndexFrom = 1024;
  object.layers.push_back(makeLayer({0, "statue", std::nullopt, true, "statue_normals"}, figure));
  return object;
}

// The same figure as flat quads, the plates it breaks into.
lwo2::Object buildPlatedStatue() {
  lwo2::Object object;
  object.surfaces = {{"plates", {0.45f, 0.45f, 0.25f}, 1.0f, 0.0f}};
  object.layers.push_back(makeLayer({0, "plates"}, statue()));
  return object;
}

}  // namespace meshgen
