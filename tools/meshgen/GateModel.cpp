#include <cmath>
#include <numbers>

#include "tools/meshgen/LayerAssembly.h"
#include "tools/meshgen/Loft.h"
#include "tools/meshgen/Models.h"

namespace meshgen {

// A tunnel gate about the model's y axis: a bevelled ring of 48 steps with twelve teeth on the
// rim and eight lugs on the glowing inner band, so that the ring's twist shows.
lwo2::Object buildGateRing() {
  constexpr uint16_t outer = 0;
  constexpr uint16_t inner = 1;
  constexpr int steps = 48;
  std::vector<Ring> rings;
  for (int k = 0; k < steps; ++k) {
    float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / steps;
    float rim = (k % 4) < 2 ? 9.8f : 9.2f;
    float band = (k % 6) < 2 ? 6.4f : 7.0f;
    ProfilePoint profile[] = {{band, -0.45f}, {band, 0.45f}, {7.6f, 0.8f},   {8.9f, 0.8f},
                              {rim, 0.5f},    {rim, -0.5f},  {8.9f, -0.8f}, {7.6f, -0.8f}};
    Ring ring;
    for (const ProfilePoint& p : profile)
      ring.push_back({p.radius * std::cos(angle), p.height, p.radius * std::sin(angle)});
    rings.push_back(std::move(ring));
  }
  LoftOptions options;
  options.closedSequence = true;
  options.surfaceOf = [](size_t, size_t segment) {
    return (segment == 7 || segment == 0 || segment == 1) ? inner : outer;
  };
  Shape gate = loft(rings, options);
  gate.triangulate();

  lwo2::Object object;
  object.surfaces = {{"outer", {0.25f, 0.26f, 0.3f}, 1.0f, 0.5f},
                     {"inner", {1.0f, 0.5f, 0.25f}, 1.0f, 0.0f}};
  object.layers.push_back(makeLayer({0, "gate"}, gate));
  return object;
}

}  // namespace meshgen
