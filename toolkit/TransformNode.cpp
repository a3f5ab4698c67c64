/*
 * Builds a node's world matrix for row vectors: three rotated axes as rows, the position as the
 * fourth.
 */
#include "toolkit/TransformNode.h"

#include <cmath>

void TransformNode::updateMatrix() {
  const float sx = std::sin(angles.x), cx = std::cos(angles.x);
  const float sy = std::sin(angles.y), cy = std::cos(angles.y);
  const float sz = std::sin(angles.z), cz = std::cos(angles.z);
  const Vector4 r0{cy * cz, cy * sz, -sy, 0};
  const Vector4 r1{sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy, 0};
  const Vector4 r2{cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy, 0};
  // Each scale multiplies a whole row, so it acts before the rotation.
  world = Matrix4::fromRows(r0 * scale.x, r1 * scale.y, r2 * scale.z, {position.x, position.y, position.z, 1});
}
