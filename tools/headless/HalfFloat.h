/*
 * Widens a half float to a float without loss, with zeros and subnormals, infinities and NaN
 * handled apart.
 */
#pragma once
// 16-bit floats as read back from half-float targets.

#include <cmath>
#include <cstdint>

inline float halfToFloat(std::uint16_t h) {
  const int exponent = (h >> 10) & 0x1F;
  const int mantissa = h & 0x3FF;
  const float sign = (h & 0x8000) ? -1.0f : 1.0f;
  if (exponent == 0) return sign * std::ldexp(static_cast<float>(mantissa), -24);
  if (exponent == 31) return mantissa ? NAN : sign * INFINITY;
  // Adds the implicit leading 1: 0x3C00 has exponent 15, giving 1024 * 2^-10 = 1.
  return sign * std::ldexp(static_cast<float>(mantissa + 1024), exponent - 25);
}
