#include <cmath>
#include <numbers>

#include "tools/meshgen/LayerAssembly.h"
#include "tools/meshgen/Loft.h"
#include "tools/meshgen/Models.h"

namespace meshgen {
namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A slightly irregular hexagonal crystal from base along axis: short pointed foot, prism, tip.
Shape hexCrystal(Vec3 base, Vec3 axis, float length, float radius, float seed) {
  axis = normalize(axis);
  Vec3 u = normalize(cross(axis, {0.0f, 0.0f, 1.0f}));
  Vec3 v = cross(u, axis);
  auto hexagon = [&](float along, float r) {
    Ring ring;
    for (int j = 0; j < 6; ++j) {
      float angle = 2.0f * pi * static_cast<float>(j) / 6 + 0.3f * seed;
      float wobble = 1.0f + 0.12f * std::sin(3.7f * static_cast<float>(j) + 5.0f * seed);
      ring.push_back(base + axis * along + u * (r * wobble * std::cos(angle)) +
                     v * (r * wobble * std::sin(angle)));
    }
    return ring;
  };
  Vec3 tip = base + axis * length + u * (0.04f * length * seed) + v * (-0.03f * length);
  return loft({{base}, hexagon(0.08f * length, radius), hexagon(0.72f * length, radius * 0.85f),
               {tip}});
}

}  // namespace

// A quartz-like cluster standing on the model origin: one main crystal and a smaller leaning one.
lwo2::Object buildCrystal() {
  Shape cluster = hexCrystal({0, 0, 0}, {0, 1, 0}, 4.0f, 0.5f, 0.0f);
  cluster.append(hexCrystal({0.12f, 0.15f, 0.05f}, {0.6f, 1.0f, -0.15f}, 2.2f, 0.26f, 1.0f));
  cluster.triangulate();

  lwo2::Layer layer = makeLayer({0, "crystal"}, cluster);
  // A texture map the reader passes over.
  layer.uvMapName = "crystal_uv";
  for (size_t i = 0; i < cluster.points.size(); ++i) {
    Vec3 p = cluster.points[i];
    layer.uvRecords.push_back({static_cast<uint32_t>(i), 0.5f + std::atan2(p.z, p.x) / (2 * pi), p.y / 4.0f});
  }

  lwo2::Object object;
  object.description = "Crystal cluster, base at the origin";
  object.surfaces = {{"crystal", {0.55f, 0.75f, 0.95f}, 0.8f, 0.0f}};
  object.layers.push_back(std::move(layer));
  return object;
}

}  // namespace meshgen
