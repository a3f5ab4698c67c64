/*
 * Computes the scene's motion as plain functions of time, without stored state, so the same time
 * gives the same pose. Pieces drift out and turn, their markers become metaball centres, and the
 * camera and lights circle the origin. Piece and light numbers index fixed arrays unchecked.
 */
#include "production/metaballs/MetaballsMotion.h"

#include "toolkit/MeshLayer.h"

#include <cmath>

namespace {

constexpr Vector4 kDirectionBias{0.0f, 0.0f, 0.001f, 0.0f};
constexpr float kSectionSeconds = 22.0f;
constexpr float kTurnPerSection = 0.5f;
constexpr double kTurnY = -1.23;
constexpr double kTurnZ = 0.77;
constexpr float kTurnSigns[kPieceCount] = {1.0f, -1.0f, 1.0f, -1.0f, 1.0f};
constexpr float kCentreScale = 3.0f;

constexpr float kOrbitSpeed = 0.2f;
constexpr float kOrbitRadius = 3.5f;

constexpr float kPi = 3.1415927f;
constexpr float kLightSpeed = 0.3f;
constexpr float kLightRadius = 20.0f;
constexpr float kLightHeight = 20.0f;

}  // namespace

Vector4 pieceDirection(const MeshLayer& layer) {
  // The small bias gives normalize3 a length to work with when a layer has no points: the result
  // is then (0, 0, 1).
  Vector4 sum = kDirectionBias;
  for (const MeshPoint& p : layer.points) sum = sum + Vector4{p.x, p.y, p.z, 0.0f};
  return normalize3(sum);
}

// Starts fast and slows down: 0 at t = 0, 0.875 at 11 and 1 at 22 seconds. It isn't clamped, so
// later times push past 1, to 1.125 at 33.
float pieceEase(float t) {
  const float s = t / kSectionSeconds - 1.0f;
  return s * s * s + 1.0f;
}

float pieceAngle(int piece, float t) {
  return static_cast<float>(static_cast<double>(kTurnSigns[piece]) * static_cast<double>(t / kSectionSeconds * kTurnPerSection));
}

// For row vectors this turns about x by a, then y by b, then z by c, and then moves along the
// direction. At 22 seconds piece 0 has a = 0.5, b = -0.615 and c = 0.385, and is moved by one
// whole direction vector.
Matrix4 pieceWorld(int piece, float t, const Vector4& direction) {
  const float a = pieceAngle(piece, t);
  const float b = static_cast<float>(kTurnY * a);
  const float c = static_cast<float>(kTurnZ * a);
  const float sa = std::sin(a), ca = std::cos(a);
  const float sb = std::sin(b), cb = std::cos(b);
  const float sc = std::sin(c), cc = std::cos(c);
  const float ease = pieceEase(t);
  return Matrix4::fromRows({cb * cc, cb * sc, -sb, 0.0f},
                           {sa * sb * cc - ca * sc, sa * sb * sc + ca * cc, sa * cb, 0.0f},
                           {ca * sb * cc + sa * sc, ca * sb * sc - sa * cc, ca * cb, 0.0f},
                           {ease * direction.x, ease * direction.y, ease * direction.z, 1.0f});
}

Vector4 metaballCentre(const Vector4& marker, const Matrix4& world) {
  const Vector4 placed = marker * world;
  // w is divided as well, so a marker with w = 1 gives a centre with w = 1/3.
  return {placed.x / kCentreScale, placed.y / kCentreScale, placed.z / kCentreScale, placed.w / kCentreScale};
}

Vector4 orbitEye(float t) {
  const float alpha = kOrbitSpeed * t;
  // The height swings between -1 and 1, and one round takes 2 pi / 0.2, about 31 seconds.
  return {kOrbitRadius * std::sin(alpha), std::sin(alpha), kOrbitRadius * std::cos(alpha), 0.0f};
}

Vector4 movingLightPosition(int light, float t) {
  const float u = kLightSpeed * t;
  const float v = 2.0f * u;
  const float w = 1.5f * u;
  // The first angle drives x and the second z. At t = 0 light 0 is at (0, 20, -20) and light 1 at
  // (0, 20, 20); light 4 runs its two angles at different speeds, so its path isn't a circle.
  const float angles[kMovingLightCount][2] = {
      {u + kPi, kPi - u}, {-u, u}, {kPi - v, v + kPi}, {v, v}, {u + kPi, kPi - w}};
  return {kLightRadius * std::sin(angles[light][0]), kLightHeight, kLightRadius * std::cos(angles[light][1]), 0.0f};
}
