#pragma once
// PNG decoding with libpng into the pixel format a native imaging decoder reports for the file:
// indexed and 1/2/4/8/16-bit grey stay as stored, RGB becomes 24bppBGR or 48bppRGB, anything with
// alpha (an alpha channel or a tRNS chunk on grey or RGB) 32bppBGRA or 64bppRGBA. 16-bit samples
// come out little-endian; no gamma or colour-profile correction is applied.

#include "platform/WicImaging.h"
#include "platform/WicPixelLayout.h"

#include <cstddef>
#include <cstdint>

struct PngFrameInfo {
  UINT width = 0;
  UINT height = 0;
  WICPixelFormatGUID format = GUID_NULL;
  UINT bitsPerPixel = 0;
  bool hasSrgb = false;
  BYTE srgbIntent = 0;
  WicPaletteEntries palette{};  // indexed formats; missing entries are opaque black
};

bool hasPngSignature(const std::uint8_t* data, std::size_t size);

// Reads the chunks before the image data. WINCODEC_ERR_BADIMAGE for a malformed file.
HRESULT readPngFrameInfo(const std::uint8_t* data, std::size_t size, PngFrameInfo& info);

// Decodes every row into rows stride bytes apart (stride at least the row size of the format).
HRESULT decodePngPixels(const std::uint8_t* data, std::size_t size, const PngFrameInfo& info,
                        std::uint8_t* pixels, std::size_t stride);
