#pragma once
// Depth, stencil, rasterizer and blend settings packed into flag bits and codes. The state
// cache keys it by nameHash of all its bytes, so it has no implicit padding: value-initialise
// it (every field, the explicit padding included, starts at zero) before setting fields.

#include <cstdint>

using RenderStateFlags = std::uint32_t;

constexpr RenderStateFlags kRenderDepthTest = 0x1;
constexpr RenderStateFlags kRenderDepthWrite = 0x2;
constexpr RenderStateFlags kRenderStencil = 0x4;
constexpr RenderStateFlags kRenderCullMask = 0x30;
constexpr RenderStateFlags kRenderCullBack = 0x10;
constexpr RenderStateFlags kRenderCullFront = 0x20;
constexpr RenderStateFlags kRenderScissor = 0x40;
constexpr RenderStateFlags kRenderMultisample = 0x80;
constexpr RenderStateFlags kRenderAntialiasedLines = 0x100;
constexpr RenderStateFlags kRenderIndependentBlend = 0x200;  // clear: target 0's settings only
constexpr RenderStateFlags kRenderAlphaToCoverage = 0x400;
constexpr RenderStateFlags kRenderWireframe = 0x1000;

// Source factor in bits 0-5, destination factor in bits 6-11, operation in bits 12-15, in
// Direct3D 11 numbering; 0 means not given.
using BlendCode = std::uint16_t;

constexpr BlendCode kBlendAlpha = 0x1185;     // source alpha, inverse source alpha, add
constexpr BlendCode kBlendAdditive = 0x1082;  // one, one, add
constexpr BlendCode kBlendDefault = 0x1042;   // one, zero, add

// Stencil bytes of one face, in Direct3D 11 numbering.
struct StencilFace {
  std::uint8_t failOp = 0;
  std::uint8_t depthFailOp = 0;
  std::uint8_t passOp = 0;
  std::uint8_t function = 0;
};

struct RenderStateDesc {
  RenderStateFlags flags = 0;
  std::uint32_t depthFunction = 0;  // Direct3D 11 comparison function
  BlendCode colorBlend[4] = {};
  BlendCode alphaBlend[4] = {};
  std::uint8_t writeDisableMask[4] = {};  // per target, channels NOT written (bit 0 red ... bit 3 alpha)
  std::uint8_t stencilReadMask = 0;
  std::uint8_t stencilWriteMask = 0;
  StencilFace frontStencil;
  StencilFace backStencil;
  std::uint8_t padding[2] = {};
  std::int32_t depthBias = 0;
  float slopeScaledDepthBias = 0.0f;
  float depthBiasClamp = 0.0f;
};

static_assert(sizeof(RenderStateDesc) == 52, "RenderStateDesc must have no implicit padding");
