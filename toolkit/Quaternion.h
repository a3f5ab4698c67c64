#pragma once

#include "engine/Matrix4.h"
#include "engine/Vector4.h"

// The rotation of a unit quaternion (x, y, z, w) for row vectors; identity for (0, 0, 0, 1).
inline Matrix4 quaternionRotation(const Vector4& q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  return Matrix4::fromRows({1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + z * w), 2.0f * (x * z - y * w), 0.0f},
                           {2.0f * (x * y - z * w), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + x * w), 0.0f},
                           {2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y), 0.0f},
                           {0.0f, 0.0f, 0.0f, 1.0f});
}
