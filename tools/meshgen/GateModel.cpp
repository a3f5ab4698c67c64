#include <cmath>
#include <numbers>

#include "tools/meshgen/LayerAssembly.h"
#include "tools/meshgen/Loft.h"
#include "tools/meshgen/Models.h"

namespace meshgen {

// A tunnel gate about the model's y axis: a dark twelve-sided frame with bevelled faces and a
// narrow glowing band on its round inside carrying six lugs, so that the ring's twist shows.
lwo2::Object buildGateRing() {
  constexpr uint16_t outer = 0;
  constexpr uint16_t inner = 1;
  constexpr int sides = 12;
  constexpr int stepsPerSide = 3;
  constexpr int steps = sides * stepsPerSide;
  constexpr float pi = std::numbers::pi_v<float>;
  std::vector<Ring> rings;
  for (int k = 0; k < steps; ++k) {
    const float angle = 2.0f * pi * static_cast<float>(k) / steps;
    // Radii of the frame scaled onto the flat sides of the polygon, corners at k % 3 == 0.
    const float fromCorner = static_cast<float>(k % stepsPerSide) / stepsPerSide - 0.5f;
    const float flat = std::cos(pi / sides) / std::cos(fromCorner * 2.0f * pi / sides);
    const float band = (k % 6) < 2 ? 6.5f : 7.0f;
    ProfilePoint profile[] = {{band, -0.2f},        {band, 0.2f},         {7.4f, 0.7f},
                              {8.9f * flat, 0.7f},  {9.8f * flat, 0.4f},  {9.8f * flat, -0.4f},
                              {8.9f * flat, -0.7f}, {7.4f, -0.7f}};
    Ring ring;
    for (const ProfilePoint& p : profile)
      ring.push_back({p.radius * std::cos(angle), p.height, p.radius * std::sin(angle)});
    rings.push_back(std::move(ring));
  }
  LoftOptions options;
  options.closedSequence = true;
  // Segment 0 is the band face between the first two profile points.
  options.surfaceOf = [](size_t, size_t segment) { return segment == 0 ? inner : outer; };
  Shape gate = loft(rings, options);
  gate.triangulate();

  lwo2::Object object;
  object.surfaces = {{"outer", {0.25f, 0.26f, 0.3f}, 1.0f, 0.5f},
                     {"inner", {1.0f, 0.5f, 0.25f}, 1.0f, 0.0f}};
  object.layers.push_back(makeLayer({0, "gate"}, gate));
  return object;
}

}  // namespace meshgen
