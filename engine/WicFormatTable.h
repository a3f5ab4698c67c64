#pragma once
// The pairing of imaging-component pixel formats with DXGI formats, and the conversions chosen for
// pixel formats without a DXGI twin.

#include "platform/WicImaging.h"

#include <cstddef>
#include <cstdint>

struct WicDxgiPair {
  WICPixelFormatGUID wic;
  std::uint32_t dxgi;
};

struct WicConversionPair {
  WICPixelFormatGUID source;
  WICPixelFormatGUID target;
};

inline constexpr std::size_t kWicFormatCount = 16;
inline constexpr std::size_t kWicConversionCount = 38;
extern const WicDxgiPair wicFormatTable[kWicFormatCount];
extern const WicConversionPair wicConversionTable[kWicConversionCount];

enum WicReadFlags : std::uint32_t {
  kWicForceRgba = 0x1,
  kWicNoXrBias = 0x2,
  kWicNo16Bit = 0x4,
  kWicAllowMonochrome = 0x8,
  kWicAllFrames = 0x10,
  kWicIgnoreSrgb = 0x20,
  kWicDitherMask = 0xF0000,
  kWicFilterMask = 0xF00000,
};

// The DXGI twin of a pixel format, or 0.
std::uint32_t dxgiForWicGuid(REFWICPixelFormatGUID format, bool isVersion2);

// The pixel format of a DXGI format; false when there is none.
bool wicGuidForDxgi(std::uint32_t dxgi, WICPixelFormatGUID& format, bool allowBgra,
                    bool isVersion2);

// The DXGI format a frame of the pixel format becomes; conversion receives the pixel format to
// convert to first, or GUID_NULL. 0 when the format cannot be used.
std::uint32_t chooseDxgiForWic(REFWICPixelFormatGUID format, std::uint32_t readFlags,
                               bool isVersion2, WICPixelFormatGUID& conversion);

WICBitmapDitherType ditherFromFlags(std::uint32_t readFlags);
WICBitmapInterpolationMode interpolationFromFlags(std::uint32_t readFlags);
