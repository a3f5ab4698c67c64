#pragma once
// The description of a texture or buffer: nine 32-bit words.

#include "engine/Format.h"

#include <cstdint>

using GpuResourceFlags = std::uint32_t;

constexpr GpuResourceFlags kResourceShaderRead = 0x1;
constexpr GpuResourceFlags kResourceIndexBuffer = 0x2;
constexpr GpuResourceFlags kResourceVertexBuffer = 0x4;
constexpr GpuResourceFlags kResourceRenderTarget = 0x8;
constexpr GpuResourceFlags kResourceDepthStencil = 0x10;
constexpr GpuResourceFlags kResourceConstantBuffer = 0x20;
// Usage in bits 8-11: 1 immutable (initial data required), 2 default, 3 dynamic and
// CPU-writable; 0 and values above 4 mean default.
constexpr GpuResourceFlags kResourceUsageImmutable = 0x100;
constexpr GpuResourceFlags kResourceUsageDefault = 0x200;
constexpr GpuResourceFlags kResourceUsageDynamic = 0x300;
constexpr GpuResourceFlags kResourceTexture = 0x10000;  // clear: buffer
constexpr GpuResourceFlags kResourceCube = 0x20000;     // array size becomes 6

// Creation flag: wrap a device resource the caller sets afterwards; create nothing.
constexpr std::uint32_t kCreateWrapExisting = 0x2;

struct GpuResourceDesc {
  GpuResourceFlags flags = 0;
  FormatCode format = kFormatNone;  // none for buffers without a format
  std::uint32_t creationFlags = 0;
  std::int32_t bitsPerElement = 0;  // 0: from the format; buffers: element size in bits
  std::int32_t width = 0;           // texels, or elements of a buffer
  std::int32_t height = 0;          // 0 for 1D textures and buffers
  std::int32_t depth = 0;           // slices of a 3D texture, else 0
  std::int32_t arraySize = 0;       // 0 means 1
  std::int32_t mipLevels = 0;       // 0 means 1
};

// A buffer of width elements of bitsPerElement bits each, array size 1.
inline GpuResourceDesc bufferDesc(GpuResourceFlags flags, std::int32_t bitsPerElement, std::int32_t width) {
  GpuResourceDesc desc;
  desc.flags = flags;
  desc.bitsPerElement = bitsPerElement;
  desc.width = width;
  desc.arraySize = 1;
  return desc;
}
