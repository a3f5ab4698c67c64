#pragma once
// One element of a vertex declaration, as a 32-bit code:
//   bits 0-4   semantic: 1 POSITION, 2 NORMAL, 3 TANGENT, 4 BLENDINDICES, 5 BLENDWEIGHT,
//              6 BINORMAL, 8-11 COLOR0-3, 16-23 TEXCOORD0-7, 24-31 WORLD0-7
//   bits 8-10  input slot 0-3 (one per Geometry vertex buffer)
//   bits 16-19 element format 1-11 (kElementFloat ... kElementUint); 0 = the semantic's default
//   bit 20     per-instance data (step rate 1)
// A declaration is an array of at most 32 codes ended by 0.

#include <cstdint>

using VertexElement = std::uint32_t;

constexpr VertexElement kElementPosition = 1;
constexpr VertexElement kElementNormal = 2;
constexpr VertexElement kElementTangent = 3;
constexpr VertexElement kElementBlendIndices = 4;
constexpr VertexElement kElementBlendWeight = 5;
constexpr VertexElement kElementBinormal = 6;
constexpr VertexElement kElementColor0 = 8;     // COLOR n: kElementColor0 + n
constexpr VertexElement kElementTexcoord0 = 16;  // TEXCOORD n: kElementTexcoord0 + n
constexpr VertexElement kElementWorld0 = 24;     // WORLD n: kElementWorld0 + n

constexpr VertexElement kElementPerInstance = 1u << 20;

// Element formats (bits 16-19).
constexpr std::uint32_t kElementFloat = 1;      // R32_FLOAT
constexpr std::uint32_t kElementFloat2 = 2;     // R32G32_FLOAT
constexpr std::uint32_t kElementFloat3 = 3;     // R32G32B32_FLOAT
constexpr std::uint32_t kElementFloat4 = 4;     // R32G32B32A32_FLOAT
constexpr std::uint32_t kElementHalf2 = 5;      // R16G16_FLOAT
constexpr std::uint32_t kElementHalf4 = 6;      // R16G16B16A16_FLOAT
constexpr std::uint32_t kElementBgra8 = 7;      // B8G8R8A8_UNORM
constexpr std::uint32_t kElementRgba8Uint = 8;  // R8G8B8A8_UINT
constexpr std::uint32_t kElementShort2 = 9;     // R16G16_SNORM
constexpr std::uint32_t kElementShort4 = 10;    // R16G16B16A16_SNORM
constexpr std::uint32_t kElementUint = 11;      // R32_UINT

constexpr VertexElement elementSlot(std::uint32_t slot) { return slot << 8; }
constexpr VertexElement elementFormat(std::uint32_t format) { return format << 16; }

constexpr std::uint32_t semanticOf(VertexElement code) { return code & 0x1Fu; }
constexpr std::uint32_t slotOf(VertexElement code) { return (code >> 8) & 0x7u; }
constexpr std::uint32_t formatOf(VertexElement code) { return (code >> 16) & 0xFu; }
