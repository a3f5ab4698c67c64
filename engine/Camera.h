#pragma once
// A viewpoint: the camera-to-world basis (rows right, up, forward, eye) and a projection rebuilt
// for the target size. Left-handed view space looking down +z; perspective depth runs from 0 at
// the near plane to 1 at the far plane.

#include "engine/Matrix4.h"
#include "engine/Vector4.h"

#include <cstdint>

class Camera {
public:
  static constexpr std::int32_t kPerspective = 1;
  static constexpr std::int32_t kOrthographic = 2;

  // Rebuilds the projection for the kind; any other kind leaves it unchanged.
  void updateProjection(std::int32_t width, std::int32_t height);

  void lookAt(const Vector4& eyePosition, const Vector4& target, const Vector4& upHint);

  // basis := m x basis when premultiply is 0, else basis x m.
  void transform(const Matrix4& m, int premultiply);

  // View matrix times projection.
  void viewProjection(Matrix4& out) const;

  Matrix4 view() const;
  Matrix4 basis() const { return Matrix4::fromRows(right, up, forward, eye); }

  Vector4 right{1.0f, 0.0f, 0.0f, 0.0f};
  Vector4 up{0.0f, 1.0f, 0.0f, 0.0f};
  Vector4 forward{0.0f, 0.0f, 1.0f, 0.0f};
  Vector4 eye;
  Matrix4 projection = Matrix4::identity();
  float nearPlane = 0.125f;
  float farPlane = 2048.0f;
  float fieldOfView = 45.0f;  // vertical, degrees
  std::int32_t kind = kPerspective;
};
