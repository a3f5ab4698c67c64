#pragma once
// DXGI format numbers some headers carry that platform/DxgiFormat.h does not name (console
// formats), and the highest number a header may name.

#include <cstdint>

inline constexpr std::uint32_t kR10G10B10_7E3_A2Float = 116;
inline constexpr std::uint32_t kR10G10B10_6E4_A2Float = 117;
inline constexpr std::uint32_t kD16UnormS8Uint = 118;
inline constexpr std::uint32_t kX16TypelessG8Uint = 120;
inline constexpr std::uint32_t kR10G10B10SnormA2Unorm = 189;
inline constexpr std::uint32_t kR4G4Unorm = 190;

inline constexpr std::uint32_t kLastDxgiFormat = kR4G4Unorm;
