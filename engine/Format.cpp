/*
 * Answers what a format code means to DXGI, how many bits an element takes and how many bytes a
 * block takes. The DXGI formats and block sizes come from one table, while the bits are decoded
 * from the code itself and so also work for codes without a row. For a code without a row,
 * formatToDxgi reports a programming error but formatBlockBytes returns 0.
 */
#include "engine/Format.h"

#include "engine/Log.h"

#include <cstdio>

namespace {

struct FormatEntry {
  FormatCode code;
  DXGI_FORMAT resource;
  DXGI_FORMAT view;
  DXGI_FORMAT depthView;
  std::uint32_t blockBytes;
};

// In the depth-stencil row alone the three formats differ: a typeless resource can be viewed both
// as a depth target and as a shader input. A block size of 0 marks formats without blocks.
constexpr FormatEntry kFormats[] = {
    {kFormatNone, DXGI_FORMAT_UNKNOWN, DXGI_FORMAT_UNKNOWN, DXGI_FORMAT_UNKNOWN, 0},
    {kFormatR8, DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_R8_UNORM, 0},
    {kFormatRGBA8, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM, 0},
    {kFormatBGRA8, DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_FORMAT_B8G8R8A8_UNORM, 0},
    {kFormatDepth24Stencil8, DXGI_FORMAT_R24G8_TYPELESS, DXGI_FORMAT_R24_UNORM_X8_TYPELESS,
     DXGI_FORMAT_D24_UNORM_S8_UINT, 0},
    {kFormatBC1, DXGI_FORMAT_BC1_UNORM, DXGI_FORMAT_BC1_UNORM, DXGI_FORMAT_BC1_UNORM, 8},
    {kFormatBC2, DXGI_FORMAT_BC2_UNORM, DXGI_FORMAT_BC2_UNORM, DXGI_FORMAT_BC2_UNORM, 16},
    {kFormatBC3, DXGI_FORMAT_BC3_UNORM, DXGI_FORMAT_BC3_UNORM, DXGI_FORMAT_BC3_UNORM, 16},
    {kFormatBC1Srgb, DXGI_FORMAT_BC1_UNORM_SRGB, DXGI_FORMAT_BC1_UNORM_SRGB, DXGI_FORMAT_BC1_UNORM_SRGB, 8},
    {kFormatBC2Srgb, DXGI_FORMAT_BC2_UNORM_SRGB, DXGI_FORMAT_BC2_UNORM_SRGB, DXGI_FORMAT_BC2_UNORM_SRGB, 16},
    {kFormatBC3Srgb, DXGI_FORMAT_BC3_UNORM_SRGB, DXGI_FORMAT_BC3_UNORM_SRGB, DXGI_FORMAT_BC3_UNORM_SRGB, 16},
    {kFormatRG16F, DXGI_FORMAT_R16G16_FLOAT, DXGI_FORMAT_R16G16_FLOAT, DXGI_FORMAT_R16G16_FLOAT, 0},
    {kFormatRGBA16F, DXGI_FORMAT_R16G16B16A16_FLOAT, DXGI_FORMAT_R16G16B16A16_FLOAT,
     DXGI_FORMAT_R16G16B16A16_FLOAT, 0},
    {kFormatRGBA32F, DXGI_FORMAT_R32G32B32A32_FLOAT, DXGI_FORMAT_R32G32B32A32_FLOAT,
     DXGI_FORMAT_R32G32B32A32_FLOAT, 0},
};

// Code 0 has a row of its own, so it is found and yields unknown formats; null means the code is
// not listed.
const FormatEntry* findFormat(FormatCode code) {
  for (const FormatEntry& entry : kFormats)
    if (entry.code == code) return &entry;
  return nullptr;
}

}  // namespace

void formatToDxgi(FormatCode code, DXGI_FORMAT& resourceFormat, DXGI_FORMAT& viewFormat,
                  DXGI_FORMAT& depthViewFormat) {
  resourceFormat = viewFormat = depthViewFormat = DXGI_FORMAT_UNKNOWN;
  const FormatEntry* entry = findFormat(code);
  if (!entry) {
    char what[64];
    std::snprintf(what, sizeof what, "Could not find format 0x%X", code);
    // The row is dereferenced next, so this relies on the call not returning.
    kestrix::programmingError(what, __FILE__, __LINE__);
  }
  resourceFormat = entry->resource;
  viewFormat = entry->view;
  depthViewFormat = entry->depthView;
}

std::int32_t formatBitsPerElement(FormatCode code) {
  if (code == 0) return 0;
  const std::uint32_t layout = code & 0xFFu;
  const std::uint32_t bitClass = (code >> 8) & 0xFFu;
  // Keeps the index into kChannels within its eight entries.
  KX_CHECK(layout >= 1 && layout <= 7, "format layout outside 1-7");
  switch (bitClass) {
    case 5: return 32;
    // This agrees with the table: a BC1 block of 8 bytes is 64 bits for 16 texels, 4 bits each.
    case 0x11: return 4;
    case 0x12:
    case 0x13: return 8;
    case 1:
    case 2:
    case 3:
    case 4: {
      static constexpr std::int32_t kChannels[8] = {0, 1, 2, 3, 4, 1, 2, 4};
      static constexpr std::int32_t kBitsPerChannel[5] = {0, 4, 8, 16, 32};
      // kFormatRGBA16F is 0x50304: layout 4 gives 4 channels, class 3 gives 16 bits, so 64 bits in
      // all.
      return kChannels[layout] * kBitsPerChannel[bitClass];
    }
    default: kestrix::programmingError("format bit class outside the table", __FILE__, __LINE__);
  }
}

std::uint32_t formatBlockBytes(FormatCode code) {
  const FormatEntry* entry = findFormat(code);
  return entry ? entry->blockBytes : 0;
}
