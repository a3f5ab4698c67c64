/*
 * Builds a random plate rotation as a product of three quaternions that apply from right to left:
 * lay flat, spin about y, then tilt.
 */
#include "tools/particlepreview/PlateField.h"

#include "toolkit/ParticleEmitter.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265f;

Vector4 axisAngle(const Vector4& unitAxis, float angle) {
  // A quarter turn about x gives about (0.707, 0, 0, 0.707). The axis must have unit length for
  // the result to be a unit quaternion.
  const float s = std::sin(angle * 0.5f);
  return {unitAxis.x * s, unitAxis.y * s, unitAxis.z * s, std::cos(angle * 0.5f)};
}

// The rotation of b followed by that of a.
Vector4 product(const Vector4& a, const Vector4& b) {
  return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
          a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

}  // namespace

Vector4 randomPlateOrientation(float maxTilt) {
  const Vector4 flat = axisAngle({1.0f, 0.0f, 0.0f, 0.0f}, kPi * 0.5f);
  const float spin = randomUnit() * 2.0f * kPi;
  const float tiltDirection = randomUnit() * 2.0f * kPi;
  const float tilt = (randomUnit() * 2.0f - 1.0f) * maxTilt;
  const Vector4 tiltAxis{std::cos(tiltDirection), 0.0f, std::sin(tiltDirection), 0.0f};
  // Tilting last, about a horizontal axis, keeps the lean within maxTilt whatever the spin.
  return product(axisAngle(tiltAxis, tilt), product(axisAngle({0.0f, 1.0f, 0.0f, 0.0f}, spin), flat));
}
