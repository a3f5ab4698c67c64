/*
 * Copies any bitmap source into one tightly packed block, together with its size, format, layout
 * and palette. Each step needs the one before it, and the first failure is returned with out
 * partly filled.
 */
#include "platform/WicObjects.h"

#include <new>

HRESULT readWicSourcePixels(IWICBitmapSource* source, WicSourcePixels& out) {
  HRESULT result = source->GetSize(&out.width, &out.height);
  if (FAILED(result)) return result;
  result = source->GetPixelFormat(&out.format);
  if (FAILED(result)) return result;
  out.layout = findWicPixelLayout(out.format);
  if (!out.layout) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
  if (!wicRowBytes(out.layout->bitsPerPixel, out.width, out.rowBytes))
    return WINCODEC_ERR_VALUEOUTOFRANGE;
  const std::uint64_t size = std::uint64_t{out.rowBytes} * out.height;
  // CopyPixels takes a 32-bit size, so 65536 rows of 65536 bytes (4294967296) are one byte too
  // many. Empty images are refused as well.
  if (size == 0 || size > 0xFFFFFFFFu) return WINCODEC_ERR_VALUEOUTOFRANGE;
  out.pixels.reset(new (std::nothrow) std::uint8_t[size]);
  if (!out.pixels) return E_OUTOFMEMORY;
  if (const auto* paletted = dynamic_cast<const WicPaletteSource*>(source))
    out.palette = paletted->paletteEntries();
  // Indices mean nothing without their colours.
  if (isIndexedWicFormat(out.format) && !out.palette) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
  return source->CopyPixels(nullptr, out.rowBytes, static_cast<UINT>(size), out.pixels.get());
}
