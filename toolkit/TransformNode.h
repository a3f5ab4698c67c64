#pragma once
// One placed drawable: an owned Geometry and the position, Euler angles and scale from which
// updateMatrix builds its world matrix.

#include "engine/Geometry.h"
#include "engine/Matrix4.h"
#include "engine/Vector4.h"

#include <memory>

class TransformNode {
public:
  // world := scale, then rotation about x, then y, then z (radians), then position.
  void updateMatrix();

  Matrix4 world = Matrix4::identity();
  std::unique_ptr<Geometry> geometry;
  Vector4 position;
  Vector4 angles;
  Vector4 scale{1, 1, 1, 0};
};
