#pragma once
// Pixel layouts the imaging layer can read and write, and row conversion through 16-bit RGBA
// (four unsigned 16-bit channels per pixel, straight alpha).

#include "platform/WicImaging.h"

#include <cstddef>
#include <cstdint>

// 256 entries of R, G, B, A bytes.
struct WicPaletteEntries {
  std::uint8_t rgba[256 * 4];
};

struct WicPixelLayout {
  const WICPixelFormatGUID* format;
  UINT bitsPerPixel;
  // Reads width pixels of a row into 16-bit RGBA; palette is used by the indexed layouts.
  void (*unpack)(const std::uint8_t* row, std::size_t width, const WicPaletteEntries* palette,
                 std::uint16_t* rgba);
  // Writes width pixels from 16-bit RGBA; null when the layout is read-only here.
  void (*pack)(const std::uint16_t* rgba, std::size_t width, std::uint8_t* row);
};

// The layout of a format, or null when this layer cannot handle it.
const WicPixelLayout* findWicPixelLayout(REFWICPixelFormatGUID format);

bool isIndexedWicFormat(REFWICPixelFormatGUID format);

// Bytes of one row of width pixels; false when it does not fit in 32 bits.
bool wicRowBytes(UINT bitsPerPixel, UINT width, UINT& rowBytes);

// Validates a CopyPixels request against an image of width x height and gives the rectangle.
HRESULT checkCopyRequest(UINT width, UINT height, UINT bitsPerPixel, const WICRect* rect,
                         UINT stride, UINT bufferSize, const BYTE* buffer, WICRect& area);

// Copies the rectangle's part of a full row (row pitch irrelevant) to the destination row.
void copyRowBits(const std::uint8_t* fullRow, const WICRect& area, UINT bitsPerPixel,
                 std::uint8_t* dest);
