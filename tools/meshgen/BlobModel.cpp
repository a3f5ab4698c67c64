#include <cmath>
#include <string>

#include "tools/meshgen/Icosphere.h"
#include "tools/meshgen/LayerAssembly.h"
#include "tools/meshgen/Models.h"

namespace meshgen {

// Five lumpy blobs clustered round the origin, one per layer 0-4, each leaning out in its own
// direction; layers 5-9 hold one point each, the metaball centre inside blob 0-4.
lwo2::Object buildBlobs() {
  const Vec3 directions[5] = {normalize({0.15f, 1.0f, 0.1f}), normalize({-0.1f, -1.0f, -0.15f}),
                              normalize({1.0f, 0.1f, 0.0f}), normalize({-0.5f, 0.05f, 0.87f}),
                              normalize({-0.5f, -0.1f, -0.87f})};
  lwo2::Object object;
  object.surfaces = {{"blob", {0.8f, 0.8f, 0.85f}, 1.0f, 1.4f}};
  for (uint16_t j = 0; j < 5; ++j) {
    float phase = 1.3f * j;
    Shape piece = icosphere(directions[j] * 0.45f, 0.42f, 2, [phase](Vec3 d) {
      return 0.07f * std::sin(4.0f * d.x + phase) * std::sin(3.0f * d.y - phase) +
             0.05f * std::cos(5.0f * d.z + 2.0f * phase);
    });
    object.layers.push_back(makeLayer({j, "blob" + std::to_string(j)}, piece));
  }
  for (uint16_t j = 0; j < 5; ++j) {
    Shape marker;
    marker.points.push_back(directions[j] * 0.3f);
    object.layers.push_back(
        makeLayer({static_cast<uint16_t>(5 + j), "centre" + std::to_string(j), j}, marker));
  }
  return object;
}

}  // namespace meshgen
