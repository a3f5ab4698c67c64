/*
 * Builds a rotation whose phases are drawn anew on each call, so equal times can give different
 * rotations, and a translation that depends on t and the fields alone.
 */
#include "toolkit/AttractorTransformProvider.h"

#include "engine/Random.h"

#include <cmath>

Matrix4 RotatorAttractorTransformProvider::rotation(float t) {
  const float yaw = static_cast<float>(randomDraw() % 1000) + rotationSpeed.y * t;
  const float pitch = static_cast<float>(randomDraw() % 1000) + rotationSpeed.x * t;
  return Matrix4::rotationY(yaw) * Matrix4::rotationX(pitch);
}

Vector4 RotatorAttractorTransformProvider::translation(float t) {
  // At t = 0 this is (1, 0, 0), so the orbit starts orbitRadius along x from the centre.
  const Vector4 orbit{std::cos(orbitFrequency.x * t), std::sin(orbitFrequency.y * t),
                      std::sin(orbitFrequency.z * t), 0.0f};
  return center + orbit * orbitRadius;
}
