#include <cmath>
#include <numbers>

#include "tools/meshgen/LayerAssembly.h"
#include "tools/meshgen/Loft.h"
#include "tools/meshgen/Models.h"

namespace meshgen {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr int kFacets = 4;
constexpr float kHeight = 4.2f;
constexpr float kShoulder = 0.9f;  // height of the widest ring
constexpr float kRadius = 0.6f;

}  // namespace

// A slim four-sided crystal shard standing on the model origin: a short pointed foot, a ring of
// slightly uneven facets, and a long point leaning a little off the axis. Eight triangles,
// since it is drawn tens of thousands of times a frame.
lwo2::Object buildCrystal() {
  Ring shoulder;
  for (int j = 0; j < kFacets; ++j) {
    const float angle = 2.0f * pi * static_cast<float>(j) / kFacets;
    const float uneven = 1.0f + 0.15f * std::sin(3.7f * static_cast<float>(j));
    shoulder.push_back({kRadius * uneven * std::cos(angle), kShoulder + 0.12f * std::cos(2.0f * angle),
                        kRadius * uneven * std::sin(angle)});
  }
  Shape crystal = loft({{{0.0f, 0.0f, 0.0f}}, shoulder, {{0.15f, kHeight, -0.1f}}});
  crystal.triangulate();

  lwo2::Layer layer = makeLayer({0, "crystal"}, crystal);
  // A texture map the reader passes over.
  layer.uvMapName = "crystal_uv";
  for (size_t i = 0; i < crystal.points.size(); ++i) {
    Vec3 p = crystal.points[i];
    layer.uvRecords.push_back({static_cast<uint32_t>(i), 0.5f + std::atan2(p.z, p.x) / (2 * pi), p.y / kHeight});
  }

  lwo2::Object object;
  object.description = "Crystal shard, base at the origin";
  object.surfaces = {{"crystal", {0.55f, 0.75f, 0.95f}, 0.8f, 0.0f}};
  object.layers.push_back(std::move(layer));
  return object;
}

}  // namespace meshgen
