#include <cmath>

#include "tools/meshgen/LayerAssembly.h"
#include "tools/meshgen/Loft.h"
#include "tools/meshgen/Models.h"

namespace meshgen {
namespace {

constexpr int segments = 32;

struct LimbRing {
  float along;  // 0 at start, 1 at end
  float radius;
};

// A limb between two points; its rings are parallel, so every side quad is a planar trapezoid.
// Its cross-sections are ellipses, aspectU and aspectV along axis x reference and the third axis;
// the reference is z, or x for limbs along z.
Shape limb(Vec3 start, Vec3 end, const std::vector<LimbRing>& profile, float aspectU, float aspectV,
           int sides = segments) {
  Vec3 axis = normalize(end - start);
  Vec3 reference = std::fabs(axis.z) > 0.9f ? Vec3{1.0f, 0.0f, 0.0f} : Vec3{0.0f, 0.0f, 1.0f};
  Vec3 u = normalize(cross(axis, reference));
  Vec3 v = cross(u, axis);
  std::vector<Ring> rings;
  for (const LimbRing& ring : profile)
    rings.push_back(ellipseRing(lerp(start, end, ring.along), u, v, ring.radius, sides, aspectU, aspectV));
  LoftOptions options;
  options.quadCaps = true;
  return loft(rings, options);
}

// A lathed part round a vertical axis whose centre may drift sideways ring by ring.
struct TrunkRing {
  float height;
  float radius;
  float centreX = 0.0f;
};

Shape trunk(const std::vector<TrunkRing>& profile, float aspectZ) {
  std::vector<Ring> rings;
  for (const TrunkRing& ring : profile)
    rings.push_back(ellipseRing({ring.centreX, ring.height, 0.0f}, {1, 0, 0}, {0, 0, 1}, ring.radius,
                                segments, 1.0f, aspectZ));
  LoftOptions options;
  options.quadCaps = true;
  return loft(rings, options);
}

// A sunburst behind the head: a thin ring in the x-y plane with twelve spokes. Its quads are
// planar: each joins two tube points to the same points turned about the ring's axis.
Shape sunburst(Vec3 centre, float radius) {
  constexpr float pi = 3.14159265358979f;
  std::vector<Ring> tube;
  for (int k = 0; k < segments * 2; ++k) {
    float angle = pi * static_cast<float>(k) / static_cast<float>(segments);
    Vec3 radial{std::cos(angle), std::sin(angle), 0.0f};
    tube.push_back(ellipseRing(centre + radial * radius, radial, {0, 0, 1}, 0.05f, 6));
  }
  LoftOptions options;
  options.closedSequence = true;
  Shape shape = loft(tube, options);
  for (int k = 0; k < 12; ++k) {
    float angle = pi * (static_cast<float>(k) + 0.5f) / 6.0f;
    Vec3 radial{std::cos(angle), std::sin(angle), 0.0f};
    shape.append(limb(centre + radial * (radius * 0.55f), centre + radial * (radius * 0.98f),
                      {{0.0f, 0.035f}, {1.0f, 0.035f}}, 1.0f, 1.0f, 6));
  }
  return shape;
}

// A stylised standing figure, 10.5 units from the feet (y = -5) to the crown, arms at its sides,
// a sunburst behind its head.
// Every face is a planar convex quad.
Shape statue() {
  Shape figure;
  for (float side : {-1.0f, 1.0f}) {
    figure.append(trunk({{-4.95f, 0.26f, side * 0.38f},
                         {-4.75f, 0.32f, side * 0.38f},
                         {-4.2f, 0.3f, side * 0.4f},
                         {-3.6f, 0.4f, side * 0.42f},
                         {-3.0f, 0.44f, side * 0.44f},
                         {-2.45f, 0.37f, side * 0.46f},
                         {-1.9f, 0.48f, side * 0.49f},
                         {-1.1f, 0.6f, side * 0.53f},
                         {-0.3f, 0.66f, side * 0.56f},
                         {0.4f, 0.6f, side * 0.56f}},
                        1.05f));
    figure.append(limb({side * 1.45f, 3.5f, 0.0f}, {side * 1.78f, 0.25f, -0.12f},
                       {{0.0f, 0.3f},
                        {0.06f, 0.36f},
                        {0.25f, 0.34f},
                        {0.45f, 0.28f},
                        {0.52f, 0.29f},
                        {0.8f, 0.22f},
                        {0.88f, 0.2f},
                        {0.95f, 0.25f},
                        {1.0f, 0.14f}},
                       1.0f, 0.9f));
    // Foot, pointing to the front (-z), its sole on y = -5.
    figure.append(limb({side * 0.4f, -4.87f, 0.28f}, {side * 0.42f, -4.87f, -0.62f},
                       {{0.0f, 0.18f}, {0.15f, 0.24f}, {0.7f, 0.25f}, {1.0f, 0.16f}}, 0.52f, 1.0f));
  }
  figure.append(trunk({{-0.2f, 1.0f},
                       {0.4f, 1.1f},
                       {1.2f, 0.86f},
                       {1.8f, 0.92f},
                       {2.4f, 1.1f},
                       {2.9f, 1.28f},
                       {3.35f, 1.42f},
                       {3.7f, 1.3f},
                       {3.95f, 0.9f},
                       {4.1f, 0.45f}},
                      0.6f));
  figure.append(trunk({{3.9f, 0.28f}, {4.25f, 0.27f}, {4.55f, 0.26f}}, 1.0f));
  // Stepped collar at the base of the neck.
  figure.append(trunk({{3.96f, 0.62f}, {4.04f, 0.62f}}, 0.8f));
  figure.append(trunk({{4.04f, 0.46f}, {4.12f, 0.46f}}, 0.85f));
  figure.append(trunk({{4.35f, 0.18f},
                       {4.45f, 0.32f},
                       {4.65f, 0.42f},
                       {4.9f, 0.45f},
                       {5.15f, 0.43f},
                       {5.35f, 0.34f},
                       {5.5f, 0.12f}},
                      1.12f));
  figure.append(sunburst({0.0f, 4.8f, 0.62f}, 0.7f));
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
