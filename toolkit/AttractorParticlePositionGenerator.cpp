/*
 * Draws a random point in a ball around the local origin, ignoring index and count.
 */
#include "toolkit/AttractorParticlePositionGenerator.h"

#include "engine/Random.h"

#include <cmath>

Vector4 SphereNoiseAttractorParticlePositionGenerator::generate(std::int32_t, std::int32_t) {
  const float r = radius * std::pow(static_cast<float>(randomDraw() % 1000) / 1000.0f, 0.7f);
  const float theta = static_cast<float>(randomDraw() % 1000) / 1000.0f * 6.28f;
  // Spreading the cosine evenly, rather than the angle, keeps points from crowding at the poles; a
  // remainder of 500 gives 0, the equator.
  const float phi = std::acos(static_cast<float>(randomDraw() % 1000) / 500.0f - 1.0f);
  return Vector4{std::cos(theta) * std::sin(phi), std::sin(theta) * std::sin(phi), std::cos(phi), 0.0f} * r;
}
