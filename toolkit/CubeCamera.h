#pragma once
// The targets and matrices for capturing the surroundings of a point into a cube texture. The
// owner binds each face's slice in turn and draws with that face's view and the projection;
// it deletes the two targets itself.

#include "engine/Matrix4.h"
#include "engine/Vector4.h"

#include <cstdint>

class Adapter;
class GpuResource;

class CubeCamera {
public:
  // Faces in the cube's slice order: +X, -X, +Y, -Y, +Z, -Z.
  static constexpr int kFaceCount = 6;

  void init(Adapter* adapter, const Vector4& centre, std::int32_t edge);

  GpuResource* colorCube = nullptr;    // RGBA8 cube render target, one mip
  GpuResource* depthTarget = nullptr;  // one 2D depth target shared by the faces
  Matrix4 faceViews[kFaceCount];
  Matrix4 projection;                  // 90 degrees, aspect 1, near 0.1, far 1000
};
