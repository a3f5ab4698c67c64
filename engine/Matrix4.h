#pragma once
// 4x4 float matrices, row-major, multiplying row vectors: a point p becomes p x M, and A x B
// applies A first. Rotations are the left-handed row-vector forms.

#include "engine/Vector4.h"

#include <cmath>

struct Matrix4 {
  float m[4][4] = {};

  static Matrix4 identity() {
    Matrix4 r;
    for (int i = 0; i < 4; ++i) r.m[i][i] = 1.0f;
    return r;
  }

  static Matrix4 fromRows(const Vector4& r0, const Vector4& r1, const Vector4& r2, const Vector4& r3) {
    return {{{r0.x, r0.y, r0.z, r0.w}, {r1.x, r1.y, r1.z, r1.w}, {r2.x, r2.y, r2.z, r2.w}, {r3.x, r3.y, r3.z, r3.w}}};
  }

  Vector4 row(int i) const { return {m[i][0], m[i][1], m[i][2], m[i][3]}; }

  static Matrix4 translation(float x, float y, float z) {
    Matrix4 r = identity();
    r.m[3][0] = x;
    r.m[3][1] = y;
    r.m[3][2] = z;
    return r;
  }

  static Matrix4 scaling(float x, float y, float z) {
    Matrix4 r;
    r.m[0][0] = x;
    r.m[1][1] = y;
    r.m[2][2] = z;
    r.m[3][3] = 1.0f;
    return r;
  }

  // Rows (1, 0, 0), (0, cos, sin), (0, -sin, cos).
  static Matrix4 rotationX(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    Matrix4 r = identity();
    r.m[1][1] = c;
    r.m[1][2] = s;
    r.m[2][1] = -s;
    r.m[2][2] = c;
    return r;
  }

  // Rows (cos, 0, -sin), (0, 1, 0), (sin, 0, cos).
  static Matrix4 rotationY(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    Matrix4 r = identity();
    r.m[0][0] = c;
    r.m[0][2] = -s;
    r.m[2][0] = s;
    r.m[2][2] = c;
    return r;
  }

  // Rows (cos, sin, 0), (-sin, cos, 0), (0, 0, 1).
  static Matrix4 rotationZ(float radians) {
    const float c = std::cos(radians), s = std::sin(radians);
    Matrix4 r = identity();
    r.m[0][0] = c;
    r.m[0][1] = s;
    r.m[1][0] = -s;
    r.m[1][1] = c;
    return r;
  }

  Matrix4 transposed() const {
    Matrix4 r;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) r.m[i][j] = m[j][i];
    return r;
  }
};

inline Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
  Matrix4 r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
  return r;
}

// The row vector v times M.
inline Vector4 operator*(const Vector4& v, const Matrix4& a) {
  return {v.x * a.m[0][0] + v.y * a.m[1][0] + v.z * a.m[2][0] + v.w * a.m[3][0],
          v.x * a.m[0][1] + v.y * a.m[1][1] + v.z * a.m[2][1] + v.w * a.m[3][1],
          v.x * a.m[0][2] + v.y * a.m[1][2] + v.z * a.m[2][2] + v.w * a.m[3][2],
          v.x * a.m[0][3] + v.y * a.m[1][3] + v.z * a.m[2][3] + v.w * a.m[3][3]};
}
