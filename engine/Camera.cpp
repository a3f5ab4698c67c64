/*
 * Computes view and projection matrices for row vectors, with the translation in the last row.
 * updateProjection must run again after a change of target size, kind, planes or field of view,
 * since viewProjection uses the stored projection as it is.
 */
#include "engine/Camera.h"

#include <cmath>

void Camera::updateProjection(std::int32_t width, std::int32_t height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  if (kind == kPerspective) {
    // The tangent of 90 degrees less half the angle is a cotangent: 45 degrees gives tan 67.5,
    // about 2.414.
    const float c = std::tan(1.5707964f - fieldOfView * 0.017453292f * 0.5f);
    const float aspect = w / h;
    const float q = (1.0f / (farPlane - nearPlane)) * farPlane;
    projection = {{{c / aspect, 0, 0, 0}, {0, c, 0, 0}, {0, 0, q, 1}, {0, 0, -q * nearPlane, 0}}};
  } else if (kind == kOrthographic) {
    const float rw = 1.0f / w;
    const float rh = 1.0f / h;
    const float rd = 1.0f / (nearPlane - farPlane);
    // Takes pixels from a top left origin: x from 0 to w becomes -1 to 1, y from 0 to h becomes 1
    // to -1.
    projection = {{{2.0f * rw, 0, 0, 0},
                   {0, -2.0f * rh, 0, 0},
                   {0, 0, 2.0f * rd, 0},
                   {-rw * w, rh * h, (nearPlane + farPlane) * rd, 1}}};
  }
}

void Camera::lookAt(const Vector4& eyePosition, const Vector4& target, const Vector4& upHint) {
  forward = normalize3(target - eyePosition);
  right = normalize3(cross3(normalize3(upHint), forward));
  up = cross3(forward, right);
  eye = {eyePosition.x, eyePosition.y, eyePosition.z, 0.0f};
}

void Camera::transform(const Matrix4& m, int premultiply) {
  const Matrix4 b = premultiply == 0 ? m * basis() : basis() * m;
  right = b.row(0);
  up = b.row(1);
  forward = b.row(2);
  eye = b.row(3);
}

// Inverts the basis by transposing its axes, which holds only while they are orthonormal; a
// scaling passed to transform breaks it.
Matrix4 Camera::view() const {
  return {{{right.x, up.x, forward.x, 0},
           {right.y, up.y, forward.y, 0},
           {right.z, up.z, forward.z, 0},
           {-dot3(eye, right), -dot3(eye, up), -dot3(eye, forward), 1}}};
}

void Camera::viewProjection(Matrix4& out) const { out = view() * projection; }
