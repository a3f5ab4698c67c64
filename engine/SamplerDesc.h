#pragma once
// A sampler description: filter and address indices, LOD range, anisotropy, border colour.
// Keyed by nameHash of its 32 bytes.

#include <cstdint>

// Filter index in bits 0-3 (bit 0 linear minification, bit 1 linear magnification, bit 2 linear
// mip filtering, 8 anisotropic); address index (0 wrap, 1 clamp, 2 border, 3 mirror, 4 mirror
// once) of U in bits 16-19, V in bits 20-23, W in bits 24-27.
using SamplerCode = std::uint32_t;

constexpr SamplerCode kSamplerPointWrap = 0;
constexpr SamplerCode kSamplerBilinearWrap = 3;
constexpr SamplerCode kSamplerPointClamp = 0x1110000;
constexpr SamplerCode kSamplerBilinearClamp = 0x1110003;

struct SamplerDesc {
  SamplerCode code = 0;
  float minLod = 0.0f;
  float maxLod = 0.0f;
  std::uint32_t maxAnisotropy = 0;
  float borderColor[4] = {};
};

static_assert(sizeof(SamplerDesc) == 32, "SamplerDesc must have no implicit padding");
