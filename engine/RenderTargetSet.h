#pragma once
// One pass's targets: a depth target, up to four colour targets (the list ends at the first
// null), what to clear and with what, the viewport size and the array slice drawn into.

#include <cstdint>

class GpuResource;

using ClearFlags = std::uint32_t;

// Colour targets of one pass.
constexpr int kMaxColorTargets = 4;

constexpr ClearFlags kClearColor = 0x1;
constexpr ClearFlags kClearDepthStencil = 0x2;

struct RenderTargetSet {
  // All fields zero; the pass fills what it needs.
  RenderTargetSet() = default;

  // Colour target 0 (required) gives the size; clear depth 1, stencil 0; the colour packed as
  // 0xRRGGBBAA.
  RenderTargetSet(ClearFlags flags, std::uint32_t packedColor, GpuResource* color0, GpuResource* depthTarget,
                  std::int32_t slice);

  GpuResource* depth = nullptr;
  GpuResource* color[kMaxColorTargets] = {};
  ClearFlags clearFlags = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t arraySlice = 0;  // cube face 0-5, else 0
  float clearDepth = 0.0f;
  float clearColor[4] = {};
  std::uint8_t clearStencil = 0;
};
