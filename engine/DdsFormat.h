#pragma once
// DDS headers: the caller's read flags, the conversions a header asks for, the legacy pixel-format
// table and the header decoder.

#include "engine/ImageInfo.h"
#include "platform/WinTypes.h"

#include <cstddef>
#include <cstdint>

enum DdsReadFlags : std::uint32_t {
  kDdsLegacyDwordPitch = 0x1,
  kDdsNoLegacyExpansion = 0x2,
  kDdsInvertRgb10A2Swap = 0x4,
  kDdsForceRgbaOrder = 0x8,
  kDdsNo16BitFormats = 0x10,
  kDdsExpandLuminance = 0x20,
};

enum DdsConversionFlags : std::uint32_t {
  kDdsConvExpand = 0x1,
  kDdsConvNoAlpha = 0x2,
  kDdsConvSwapRedBlue = 0x4,
  kDdsConvPalette8 = 0x8,
  kDdsConvRgb888 = 0x10,
  kDdsConvBgr565 = 0x20,
  kDdsConvBgr5551 = 0x40,
  kDdsConvBgr4444 = 0x80,
  kDdsConvA4L4 = 0x100,
  kDdsConvR3G3B2 = 0x200,
  kDdsConvA8R3G3B2 = 0x400,
  kDdsConvA8P8 = 0x800,
  kDdsConvDx10 = 0x10000,
  kDdsConvPremultipliedAlpha = 0x20000,
  kDdsConvL8 = 0x40000,
  kDdsConvL16 = 0x80000,
  kDdsConvA8L8 = 0x100000,
};

// Pixel-format flags of the header.
enum DdsPixelFormatFlags : std::uint32_t {
  kDdsAlphaPixels = 0x1,
  kDdsAlpha = 0x2,
  kDdsFourCc = 0x4,
  kDdsPaletteIndexed8 = 0x20,
  kDdsRgb = 0x40,
  kDdsLuminance = 0x20000,
  kDdsBumpDuDv = 0x80000,
};

constexpr std::uint32_t kDdsMagic = 0x20534444;        // "DDS "
constexpr std::uint32_t kDdsFourCcDx10 = 0x30315844;   // "DX10"
constexpr std::size_t kDdsHeaderBytes = 128;           // magic and classic header
constexpr std::size_t kDdsDx10HeaderBytes = 148;       // with the extension header
constexpr std::size_t kDdsPaletteBytes = 1024;

// The 32-byte pixel format exactly as stored in the file.
struct DdsPixelFormat {
  std::uint32_t size;
  std::uint32_t flags;
  std::uint32_t fourCc;
  std::uint32_t bitCount;
  std::uint32_t redMask;
  std::uint32_t greenMask;
  std::uint32_t blueMask;
  std::uint32_t alphaMask;
};

struct LegacyDdsFormat {
  std::uint32_t format;      // DXGI
  std::uint32_t conversion;  // DdsConversionFlags
  DdsPixelFormat pixelFormat;
};

inline constexpr std::size_t kLegacyDdsFormatCount = 49;
extern const LegacyDdsFormat legacyDdsFormatTable[kLegacyDdsFormatCount];

// The legacy match: DXGI format or 0; conversion receives the matched row's flags.
std::uint32_t ddsPixelFormatToDxgi(const DdsPixelFormat& pixelFormat, std::uint32_t readFlags,
                                   std::uint32_t& conversion);

// Checks and decodes the first count bytes (at most 148) of a file.
HRESULT parseDdsHeader(const std::uint8_t* bytes, std::size_t count, std::uint32_t readFlags,
                       ImageInfo& info, std::uint32_t& conversion);
