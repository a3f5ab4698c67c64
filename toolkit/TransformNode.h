#pragma once
// One placed drawable: an owned Geometry and the position, Euler angles and scale from which
// updateMatrix builds its world matrix.

#include "engine/Matrix4.h"
#include "engine/Vector4.h"

class Geometry;

class TransformNode {
public:
  TransformNode() = default;
  ~TransformNode();
  TransformNode(const TransformNode&) = delete;
  TransformNode& operator=(const TransformNode&) = delete;

  // world := scale, then rotation about x, then y, then z (radians), then position.
  void updateMatrix();

  Matrix4 world = Matrix4::identity();
  Geometry* geometry = nullptr;
  Vector4 position;
  Vector4 angles;
  Vector4 scale{1, 1, 1, 0};
};
