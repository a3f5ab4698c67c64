#pragma once
// The engine's pixel and element format numbers and their translation to DXGI, in one place.
// A code is layout | bit class << 8 | numeric kind << 16:
//   layout: 1-4 that many channels in R, G, B, A order; 5 one channel; 6 two channels;
//           7 four channels in B, G, R, A order
//   class:  1-4 4, 8, 16 or 32 bits per channel; 5 one packed 32-bit depth-stencil element;
//           0x11 4x4 blocks of 4 bits per texel; 0x12, 0x13 4x4 blocks of 8 bits per texel
//   kind:   1 unsigned normalised; 5 float; 7 unsigned normalised sRGB

#include "platform/DxgiFormat.h"

#include <cstdint>

using FormatCode = std::uint32_t;

constexpr FormatCode kFormatNone = 0;
constexpr FormatCode kFormatR8 = 0x10201;
constexpr FormatCode kFormatRGBA8 = 0x10204;
constexpr FormatCode kFormatBGRA8 = 0x10207;
constexpr FormatCode kFormatDepth24Stencil8 = 0x10506;
constexpr FormatCode kFormatBC1 = 0x11103;
constexpr FormatCode kFormatBC2 = 0x11204;
constexpr FormatCode kFormatBC3 = 0x11304;
constexpr FormatCode kFormatBC1Srgb = 0x71103;
constexpr FormatCode kFormatBC2Srgb = 0x71204;
constexpr FormatCode kFormatBC3Srgb = 0x71304;
constexpr FormatCode kFormatRG16F = 0x50302;
constexpr FormatCode kFormatRGBA16F = 0x50304;
constexpr FormatCode kFormatRGBA32F = 0x50404;

// The formats of the resource, of its shader views and of its depth views. A code outside the
// table is a programming error ("Could not find format").
void formatToDxgi(FormatCode code, DXGI_FORMAT& resourceFormat, DXGI_FORMAT& viewFormat,
                  DXGI_FORMAT& depthViewFormat);

// Bits of one element (a texel, or a texel of a 4x4 block); 0 for code 0. A layout or class
// outside the list above is a programming error.
std::int32_t formatBitsPerElement(FormatCode code);

// Bytes of one 4x4 block (8 for BC1, 16 for BC2 and BC3); 0 for formats without blocks.
std::uint32_t formatBlockBytes(FormatCode code);
