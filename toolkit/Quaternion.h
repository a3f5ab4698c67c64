#pragma once

#include "engine/Matrix4.h"
#include "engine/Vector4.h"

#include <cmath>

// The rotation of a unit quaternion (x, y, z, w) for row vectors; identity for (0, 0, 0, 1).
inline Matrix4 quaternionRotation(const Vector4& q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  return Matrix4::fromRows({1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f},
                           {2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0.0f},
                           {2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0.0f},
                           {0.0f, 0.0f, 0.0f, 1.0f});
}

// The unit quaternion whose quaternionRotation is the rotation in the upper 3 x 3 of r (a proper
// rotation for row vectors). Solved from the largest of w, x, y, z, so it stays accurate near
// half turns; w is kept non-negative there.
inline Vector4 quaternionFromRotation(const Matrix4& r) {
  const float(&m)[4][4] = r.m;
  const float trace = m[0][0] + m[1][1] + m[2][2];
  Vector4 q;
  if (trace > 0.0f) {
    const float s = 2.0f * std::sqrt(1.0f + trace);  // 4w
    q = {(m[1][2] - m[2][1]) / s, (m[2][0] - m[0][2]) / s, (m[0][1] - m[1][0]) / s, 0.25f * s};
  } else if (m[0][0] >= m[1][1] && m[0][0] >= m[2][2]) {
    const float s = 2.0f * std::sqrt(1.0f + m[0][0] - m[1][1] - m[2][2]);  // 4x
    q = {0.25f * s, (m[0][1] + m[1][0]) / s, (m[0][2] + m[2][0]) / s, (m[1][2] - m[2][1]) / s};
  } else if (m[1][1] >= m[2][2]) {
    const float s = 2.0f * std::sqrt(1.0f + m[1][1] - m[0][0] - m[2][2]);  // 4y
    q = {(m[0][1] + m[1][0]) / s, 0.25f * s, (m[1][2] + m[2][1]) / s, (m[2][0] - m[0][2]) / s};
  } else {
    const float s = 2.0f * std::sqrt(1.0f + m[2][2] - m[0][0] - m[1][1]);  // 4z
    q = {(m[0][2] + m[2][0]) / s, (m[1][2] + m[2][1]) / s, 0.25f * s, (m[0][1] - m[1][0]) / s};
  }
  if (q.w < 0.0f) q = q * -1.0f;
  return q;
}
