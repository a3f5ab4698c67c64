#pragma once
// Four-component float vectors. Three-component operations (dot, cross, normalize) use x, y, z
// and give w = 0.

#include <cmath>

struct Vector4 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 0.0f;
};

inline Vector4 operator+(const Vector4& a, const Vector4& b) { return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w}; }
inline Vector4 operator-(const Vector4& a, const Vector4& b) { return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w}; }
inline Vector4 operator*(const Vector4& v, float s) { return {v.x * s, v.y * s, v.z * s, v.w * s}; }

inline float dot3(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

inline Vector4 cross3(const Vector4& a, const Vector4& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

// Unit-length x, y, z (w = 0); a zero vector stays zero.
inline Vector4 normalize3(const Vector4& v) {
  const float lengthSquared = dot3(v, v);
  if (lengthSquared <= 0.0f) return {};
  const float scale = 1.0f / std::sqrt(lengthSquared);
  return {v.x * scale, v.y * scale, v.z * scale, 0.0f};
}
