#pragma once
// 16-bit floats as read back from and written to half-float textures.

#include <cmath>
#include <cstdint>
#include <cstring>

inline float halfToFloat(std::uint16_t h) {
  const int exponent = (h >> 10) & 0x1F;
  const int mantissa = h & 0x3FF;
  const float sign = (h & 0x8000) ? -1.0f : 1.0f;
  if (exponent == 0) return sign * std::ldexp(static_cast<float>(mantissa), -24);
  if (exponent == 31) return mantissa ? NAN : sign * INFINITY;
  // Adds the implicit leading 1: 0x3C00 has exponent 15, giving 1024 * 2^-10 = 1.
  return sign * std::ldexp(static_cast<float>(mantissa + 1024), exponent - 25);
}

// The nearest 16-bit float (ties away from zero); beyond the range, infinity.
inline std::uint16_t floatToHalf(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  const auto sign = static_cast<std::uint16_t>((bits >> 16) & 0x8000);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  const std::uint32_t mantissa = bits & 0x7FFFFF;
  if (biased == 0xFF) return static_cast<std::uint16_t>(sign | 0x7C00 | (mantissa ? 0x200 : 0));
  const int exponent = biased - 127 + 15;
  if (exponent >= 31) return static_cast<std::uint16_t>(sign | 0x7C00);
  if (exponent <= 0) {
    if (exponent < -10) return sign;
    const std::uint32_t full = mantissa | 0x800000;
    const int shift = 14 - exponent;
    return static_cast<std::uint16_t>(sign | ((full + (1u << (shift - 1))) >> shift));
  }
  // A carry out of the mantissa rounds up into the exponent, as it should.
  return static_cast<std::uint16_t>(sign | ((static_cast<std::uint32_t>(exponent) << 10) + ((mantissa + 0x1000) >> 13)));
}
