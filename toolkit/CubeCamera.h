#pragma once
// The targets and matrices for capturing the surroundings of a point into a cube texture. The
// owner binds each face's slice in turn and draws with that face's view and the projection.

#include "engine/GpuResource.h"
#include "engine/Matrix4.h"
#include "engine/Vector4.h"

#include <cstdint>
#include <memory>

class Adapter;

class CubeCamera {
public:
  // Faces in the cube's slice order: +X, -X, +Y, -Y, +Z, -Z.
  static constexpr int kFaceCount = 6;

  void init(Adapter* adapter, const Vector4& centre, std::int32_t edge);

  // Declared in reverse of their release: the colour cube, then the depth target.
  std::unique_ptr<GpuResource> depthTarget;  // one 2D depth target shared by the faces
  std::unique_ptr<GpuResource> colorCube;    // RGBA8 cube render target, one mip
  Matrix4 faceViews[kFaceCount];
  Matrix4 projection;                  // 90 degrees, aspect 1, near 0.1, far 1000
};
