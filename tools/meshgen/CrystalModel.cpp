#include <cmath>
#include <numbers>
#include <utility>

#include "tools/meshgen/LayerAssembly.h"
#include "tools/meshgen/Models.h"

namespace meshgen {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr int kFacets = 3;
constexpr float kHeight = 4.2f;
constexpr float kRadius = 0.6f;
constexpr Vec3 kTip{0.15f, kHeight, -0.1f};

// A three-sided shard on a flat foot: a ring of slightly uneven corners on the ground and a long
// point leaning a little off the axis. Closed and wound outward.
Shape shard() {
  Shape shard;
  for (int j = 0; j < kFacets; ++j) {
    const float angle = 2.0f * pi * static_cast<float>(j) / kFacets;
    const float uneven = 1.0f + 0.15f * std::sin(3.7f * static_cast<float>(j));
    shard.points.push_back({kRadius * uneven * std::cos(angle), 0.0f, kRadius * uneven * std::sin(angle)});
  }
  shard.points.push_back(kTip);
  constexpr uint32_t tip = kFacets;
  for (uint32_t j = 0; j < kFacets; ++j) shard.faces.push_back({{j, tip, (j + 1) % kFacets}});
  shard.faces.push_back({{0, 1, 2}});
  shard.orientOutward();
  return shard;
}

// The shape's mirror image in the plane x = 0, wound outward again.
Shape mirroredInX(const Shape& shape) {
  Shape mirrored = shape;
  for (Vec3& point : mirrored.points) point.x = -point.x;
  mirrored.orientOutward();
  return mirrored;
}

}  // namespace

// The crystal shard, then its mirror image in x: the kaleidoscope program draws the shard's
// four triangles at the crystal's place and the image's four at its reflection, where mirroring
// the image back gives the shard's faces wound as seen from outside. Eight triangles, since it
// is drawn tens of thousands of times a frame.
lwo2::Object buildCrystal() {
  Shape both = shard();
  both.append(mirroredInX(both));

  lwo2::Layer layer = makeLayer({0, "crystal"}, both);
  // A texture map the reader passes over.
  layer.uvMapName = "crystal_uv";
  for (size_t i = 0; i < both.points.size(); ++i) {
    const Vec3 p = both.points[i];
    layer.uvRecords.push_back({static_cast<uint32_t>(i), 0.5f + std::atan2(p.z, p.x) / (2 * pi), p.y / kHeight});
  }

  lwo2::Object object;
  object.description = "Crystal shard and its mirror image in x, base at the origin";
  object.surfaces = {{"crystal", {0.55f, 0.75f, 0.95f}, 0.8f, 0.0f}};
  object.layers.push_back(std::move(layer));
  return object;
}

}  // namespace meshgen
