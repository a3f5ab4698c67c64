/*
 * Decodes the header of a DDS texture into an ImageInfo and a set of conversion flags that say how
 * the stored pixels differ from the reported format. parseDdsHeader checks the fixed part, then
 * takes one of two paths: an extension header names a DXGI format directly, while a classic header
 * is matched against legacyDdsFormatTable by ddsPixelFormatToDxgi. Both paths end in the
 * replacements that the caller's read flags ask for, which change format and conversion together.
 * No pixels are touched here, so a reader of the pixel data has to use the format and the flags as
 * a pair.
 */
#include "engine/DdsFormat.h"

#include "engine/ByteCursor.h"
#include "engine/DecodedImageFormat.h"
#include "engine/DxgiExtraFormat.h"
#include "platform/DxgiFormat.h"

namespace {

// Packs four letters with the first in the lowest byte, which matches a little-endian read of the
// file: code("DX10") gives 0x30315844, the value of kDdsFourCcDx10. The array length of five, four
// letters and the terminator, makes the compiler reject codes of another length.
constexpr std::uint32_t code(const char (&letters)[5]) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(letters[0])) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(letters[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(letters[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(letters[3])) << 24;
}

constexpr LegacyDdsFormat fourCcRow(std::uint32_t format, std::uint32_t conversion,
                                    std::uint32_t fourCc) {
  return {format, conversion, {32, kDdsFourCc, fourCc, 0, 0, 0, 0, 0}};
}

constexpr LegacyDdsFormat maskRow(std::uint32_t format, std::uint32_t conversion,
                                  std::uint32_t flags, std::uint32_t bits, std::uint32_t r,
                                  std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return {format, conversion, {32, flags, 0, bits, r, g, b, a}};
}

constexpr std::uint32_t kRgbA = kDdsRgb | kDdsAlphaPixels;

// Direct3D 9 format numbers that legacy headers give as their four-character code.
constexpr std::uint32_t kD3dFmtA16B16G16R16 = 36;
constexpr std::uint32_t kD3dFmtQ16W16V16U16 = 110;
constexpr std::uint32_t kD3dFmtR16F = 111;
constexpr std::uint32_t kD3dFmtG16R16F = 112;
constexpr std::uint32_t kD3dFmtA16B16G16R16F = 113;
constexpr std::uint32_t kD3dFmtR32F = 114;
constexpr std::uint32_t kD3dFmtG32R32F = 115;
constexpr std::uint32_t kD3dFmtA32B32G32R32F = 116;

constexpr std::uint32_t kExpand = kDdsConvExpand;

// Bits of the header fields read.
constexpr std::uint32_t kHeaderHeightValid = 0x2;
constexpr std::uint32_t kHeaderDepthValid = 0x800000;
constexpr std::uint32_t kCaps2CubeMap = 0x200;
// One bit for each of the six faces, 0x400 up to 0x8000.
constexpr std::uint32_t kCaps2AllFaces = 0xFC00;
constexpr std::uint32_t kExtensionMiscCube = 0x4;

enum ResourceDimension : std::uint32_t { kResource1D = 2, kResource2D = 3, kResource3D = 4 };

// A format read as another one, with the conversion that turns its pixels into it.
struct FormatReplacement {
  std::uint32_t from;
  std::uint32_t to;
  std::uint32_t conversion;
};

// The X formats also get kDdsConvNoAlpha, because their fourth byte holds no alpha while the
// format they turn into has an alpha channel.
constexpr FormatReplacement kRgbaOrder[] = {
    {DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM, kDdsConvSwapRedBlue},
    {DXGI_FORMAT_B8G8R8X8_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM, kDdsConvSwapRedBlue | kDdsConvNoAlpha},
    {DXGI_FORMAT_B8G8R8A8_TYPELESS, DXGI_FORMAT_R8G8B8A8_TYPELESS, kDdsConvSwapRedBlue},
    {DXGI_FORMAT_B8G8R8A8_UNORM_SRGB, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, kDdsConvSwapRedBlue},
    {DXGI_FORMAT_B8G8R8X8_TYPELESS, DXGI_FORMAT_R8G8B8A8_TYPELESS, kDdsConvSwapRedBlue | kDdsConvNoAlpha},
    {DXGI_FORMAT_B8G8R8X8_UNORM_SRGB, DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, kDdsConvSwapRedBlue | kDdsConvNoAlpha},
};

// Used for classic headers only, where these three formats come solely from luminance rows of the
// table. In an extension header R8_UNORM is a plain red channel and must stay one.
constexpr FormatReplacement kLuminanceExpansion[] = {
    {DXGI_FORMAT_R8G8_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM, kDdsConvA8L8 | kDdsConvExpand},
    {DXGI_FORMAT_R16_UNORM, DXGI_FORMAT_R16G16B16A16_UNORM, kDdsConvL16 | kDdsConvExpand},
    {DXGI_FORMAT_R8_UNORM, DXGI_FORMAT_R8G8B8A8_UNORM, kDdsConvL8 | kDdsConvExpand},
};

// Applies at most one row and adds its flags to those already set, so what the legacy table asked
// for survives the replacement.
template <std::size_t N>
void replaceFormat(const FormatReplacement (&table)[N], ImageInfo& info, std::uint32_t& conversion) {
  for (const FormatReplacement& replacement : table) {
    if (replacement.from != info.format) continue;
    info.format = replacement.to;
    conversion |= replacement.conversion;
    return;
  }
}

// Applies the caller's format replacements that hold for either header.
void applyReadFlagReplacements(std::uint32_t readFlags, ImageInfo& info,
                               std::uint32_t& conversion) {
  if (readFlags & kDdsForceRgbaOrder) replaceFormat(kRgbaOrder, info, conversion);
  if (readFlags & kDdsNo16BitFormats) {
    std::uint32_t packed = 0;
    switch (info.format) {
      case DXGI_FORMAT_B5G6R5_UNORM: packed = kDdsConvBgr565; break;
      case DXGI_FORMAT_B5G5R5A1_UNORM: packed = kDdsConvBgr5551; break;
      case DXGI_FORMAT_B4G4R4A4_UNORM: packed = kDdsConvBgr4444; break;
      default: return;
    }
    // A classic 5:6:5 file goes from conversion 0x20 to 0x21. A 3:3:2 file arrives as B5G6R5 with
    // 0x201 and keeps that value. A 5:6:5 file with an extension header goes from 0x10000 to
    // 0x10021.
    info.format = DXGI_FORMAT_R8G8B8A8_UNORM;
    // Legacy rows that already expand (3:3:2, 4:4 luminance) unpack straight to the new format;
    // the others widen their stored 16-bit layout.
    if (!(conversion & kDdsConvExpand)) conversion |= kDdsConvExpand | packed;
  }
}

}  // namespace

// Rows are tried from the top and the first match wins. Some rows, such as the 16-bit 8:3:3:2 and
// the 4:4 luminance ones, have an alpha mask but no alpha flag, which works because the lookup
// wants just one flag in common. R8G8B8A8 UNORM and SNORM have identical masks and are told apart
// by kDdsRgb and kDdsBumpDuDv. A new row needs kLegacyDdsFormatCount raised with it, or the array
// no longer compiles.
const LegacyDdsFormat legacyDdsFormatTable[kLegacyDdsFormatCount] = {
    fourCcRow(DXGI_FORMAT_BC1_UNORM, 0, code("DXT1")),
    fourCcRow(DXGI_FORMAT_BC2_UNORM, 0, code("DXT3")),
    fourCcRow(DXGI_FORMAT_BC3_UNORM, 0, code("DXT5")),
    fourCcRow(DXGI_FORMAT_BC2_UNORM, kDdsConvPremultipliedAlpha, code("DXT2")),
    fourCcRow(DXGI_FORMAT_BC3_UNORM, kDdsConvPremultipliedAlpha, code("DXT4")),
    fourCcRow(DXGI_FORMAT_BC4_UNORM, 0, code("BC4U")),
    fourCcRow(DXGI_FORMAT_BC4_SNORM, 0, code("BC4S")),
    fourCcRow(DXGI_FORMAT_BC5_UNORM, 0, code("BC5U")),
    fourCcRow(DXGI_FORMAT_BC5_SNORM, 0, code("BC5S")),
    fourCcRow(DXGI_FORMAT_BC4_UNORM, 0, code("ATI1")),
    fourCcRow(DXGI_FORMAT_BC5_UNORM, 0, code("ATI2")),
    fourCcRow(DXGI_FORMAT_R8G8_B8G8_UNORM, 0, code("RGBG")),
    fourCcRow(DXGI_FORMAT_G8R8_G8B8_UNORM, 0, code("GRGB")),
    maskRow(DXGI_FORMAT_B8G8R8A8_UNORM, 0, kRgbA, 32, 0xff0000, 0xff00, 0xff, 0xff000000),
    maskRow(DXGI_FORMAT_B8G8R8X8_UNORM, 0, kDdsRgb, 32, 0xff0000, 0xff00, 0xff, 0),
    maskRow(DXGI_FORMAT_R8G8B8A8_UNORM, 0, kRgbA, 32, 0xff, 0xff00, 0xff0000, 0xff000000),
    maskRow(DXGI_FORMAT_R8G8B8A8_UNORM, kDdsConvNoAlpha, kDdsRgb, 32, 0xff, 0xff00, 0xff0000, 0),
    maskRow(DXGI_FORMAT_R16G16_UNORM, 0, kDdsRgb, 32, 0xffff, 0xffff0000, 0, 0),
    maskRow(DXGI_FORMAT_R10G10B10A2_UNORM, kDdsConvSwapRedBlue, kDdsRgb, 32, 0x3ff, 0xffc00, 0x3ff00000, 0xc0000000),
    maskRow(DXGI_FORMAT_R10G10B10A2_UNORM, 0, kDdsRgb, 32, 0x3ff00000, 0xffc00, 0x3ff, 0xc0000000),
    maskRow(DXGI_FORMAT_R8G8B8A8_UNORM, kExpand | kDdsConvNoAlpha | kDdsConvRgb888, kDdsRgb, 24, 0xff0000, 0xff00, 0xff,
            0),
    maskRow(DXGI_FORMAT_B5G6R5_UNORM, kDdsConvBgr565, kDdsRgb, 16, 0xf800, 0x7e0, 0x1f, 0),
    maskRow(DXGI_FORMAT_B5G5R5A1_UNORM, kDdsConvBgr5551, kRgbA, 16, 0x7c00, 0x3e0, 0x1f, 0x8000),
    maskRow(DXGI_FORMAT_B5G5R5A1_UNORM, kDdsConvNoAlpha | kDdsConvBgr5551, kDdsRgb, 16, 0x7c00, 0x3e0, 0x1f, 0),
    maskRow(DXGI_FORMAT_R8G8B8A8_UNORM, kExpand | kDdsConvA8R3G3B2, kDdsRgb, 16, 0xe0, 0x1c, 0x3, 0xff00),
    maskRow(DXGI_FORMAT_B5G6R5_UNORM, kExpand | kDdsConvR3G3B2, kDdsRgb, 8, 0xe0, 0x1c, 0x3, 0),
    maskRow(DXGI_FORMAT_R8_UNORM, 0, kDdsLuminance, 8, 0xff, 0, 0, 0),
    maskRow(DXGI_FORMAT_R16_UNORM, 0, kDdsLuminance, 16, 0xffff, 0, 0, 0),
    maskRow(DXGI_FORMAT_R8G8_UNORM, 0, kDdsLuminance | kDdsAlphaPixels, 16, 0xff, 0, 0, 0xff00),
    maskRow(DXGI_FORMAT_A8_UNORM, 0, kDdsAlpha, 8, 0, 0, 0, 0xff),
    fourCcRow(DXGI_FORMAT_R16G16B16A16_UNORM, 0, kD3dFmtA16B16G16R16),
    fourCcRow(DXGI_FORMAT_R16G16B16A16_SNORM, 0, kD3dFmtQ16W16V16U16),
    fourCcRow(DXGI_FORMAT_R16_FLOAT, 0, kD3dFmtR16F),
    fourCcRow(DXGI_FORMAT_R16G16_FLOAT, 0, kD3dFmtG16R16F),
    fourCcRow(DXGI_FORMAT_R16G16B16A16_FLOAT, 0, kD3dFmtA16B16G16R16F),
    fourCcRow(DXGI_FORMAT_R32_FLOAT, 0, kD3dFmtR32F),
    fourCcRow(DXGI_FORMAT_R32G32_FLOAT, 0, kD3dFmtG32R32F),
    fourCcRow(DXGI_FORMAT_R32G32B32A32_FLOAT, 0, kD3dFmtA32B32G32R32F),
    maskRow(DXGI_FORMAT_R32_FLOAT, 0, kDdsRgb, 32, 0xffffffff, 0, 0, 0),
    maskRow(DXGI_FORMAT_R8G8B8A8_UNORM, kExpand | kDdsConvPalette8 | kDdsConvA8P8, kDdsPaletteIndexed8, 16, 0, 0, 0, 0),
    maskRow(DXGI_FORMAT_R8G8B8A8_UNORM, kExpand | kDdsConvPalette8, kDdsPaletteIndexed8, 8, 0, 0, 0, 0),
    maskRow(DXGI_FORMAT_B4G4R4A4_UNORM, kDdsConvBgr4444, kRgbA, 16, 0xf00, 0xf0, 0xf, 0xf000),
    maskRow(DXGI_FORMAT_B4G4R4A4_UNORM, kDdsConvNoAlpha | kDdsConvBgr4444, kDdsRgb, 16, 0xf00, 0xf0, 0xf, 0),
    maskRow(DXGI_FORMAT_B4G4R4A4_UNORM, kExpand | kDdsConvA4L4, kDdsLuminance, 8, 0xf, 0, 0, 0xf0),
    fourCcRow(DXGI_FORMAT_YUY2, 0, code("YUY2")),
    fourCcRow(DXGI_FORMAT_YUY2, kDdsConvSwapRedBlue, code("UYVY")),
    maskRow(DXGI_FORMAT_R8G8_SNORM, 0, kDdsBumpDuDv, 16, 0xff, 0xff00, 0, 0),
    maskRow(DXGI_FORMAT_R8G8B8A8_SNORM, 0, kDdsBumpDuDv, 32, 0xff, 0xff00, 0xff0000, 0xff000000),
    maskRow(DXGI_FORMAT_R16G16_SNORM, 0, kDdsBumpDuDv, 32, 0xffff, 0xffff0000, 0, 0),
};

std::uint32_t ddsPixelFormatToDxgi(const DdsPixelFormat& pf, std::uint32_t readFlags,
                                   std::uint32_t& conversion) {
  conversion = 0;
  for (const LegacyDdsFormat& row : legacyDdsFormatTable) {
    const DdsPixelFormat& want = row.pixelFormat;
    // One common bit is enough: a file with RGB and alpha flags (0x41) still reaches a row that
    // asks for kDdsRgb (0x40), and the masks then decide.
    if ((want.flags & pf.flags) == 0) continue;
    bool match = false;
    if (want.flags & kDdsFourCc) {
      match = want.fourCc == pf.fourCc;
    } else if (want.flags & kDdsPaletteIndexed8) {
      // Palette files carry no useful masks, so only the bit count separates plain 8-bit indices
      // from 16-bit index and alpha pairs.
      match = want.bitCount == pf.bitCount;
    } else {
      match = want.bitCount == pf.bitCount && want.redMask == pf.redMask &&
              want.greenMask == pf.greenMask && want.blueMask == pf.blueMask &&
              want.alphaMask == pf.alphaMask;
    }
    if (!match) continue;
    // A refused expansion ends the search at once, with conversion still 0; parseDdsHeader then
    // reports the format as not supported.
    if ((row.conversion & kDdsConvExpand) && (readFlags & kDdsNoLegacyExpansion)) return 0;
    conversion = row.conversion;
    // The flag is toggled, not set: of the two 10:10:10:2 rows, the one that carries the swap
    // loses it and the other gains it.
    if (row.format == DXGI_FORMAT_R10G10B10A2_UNORM && (readFlags & kDdsInvertRgb10A2Swap))
      conversion ^= kDdsConvSwapRedBlue;
    return row.format;
  }
  return 0;
}

// E_FAIL means a wrong magic or structure size, or a cut-off extension header; kHresultInvalidData
// means too few bytes or contradictory fields; kHresultNotSupported means a format or layout this
// reader does not take. Both outputs are reset first but can be partly filled when a later check
// fails, so they count only after S_OK.
HRESULT parseDdsHeader(const std::uint8_t* bytes, std::size_t count, std::uint32_t readFlags,
                       ImageInfo& info, std::uint32_t& conversion) {
  info = {};
  conversion = 0;
  if (!bytes || count < kDdsHeaderBytes) return kHresultInvalidData;
  ByteCursor cursor(bytes, count);
  const std::uint32_t magic = cursor.u32le();
  const std::uint32_t headerSize = cursor.u32le();
  const std::uint32_t headerFlags = cursor.u32le();
  const std::uint32_t height = cursor.u32le();
  const std::uint32_t width = cursor.u32le();
  cursor.skip(4);  // pitch or linear size
  const std::uint32_t depth = cursor.u32le();
  const std::uint32_t mipCount = cursor.u32le();
  // The reads so far end at byte 32; the pixel format starts at 76, after 44 reserved bytes.
  cursor.seek(76);
  DdsPixelFormat pf{};
  pf.size = cursor.u32le();
  pf.flags = cursor.u32le();
  pf.fourCc = cursor.u32le();
  pf.bitCount = cursor.u32le();
  pf.redMask = cursor.u32le();
  pf.greenMask = cursor.u32le();
  pf.blueMask = cursor.u32le();
  pf.alphaMask = cursor.u32le();
  cursor.skip(4);  // caps
  const std::uint32_t caps2 = cursor.u32le();
  if (magic != kDdsMagic || headerSize != 124 || pf.size != 32) return E_FAIL;

  // A count of 0 still leaves the base image, so it is taken as one level.
  info.mipLevels = mipCount == 0 ? 1 : mipCount;
  if ((pf.flags & kDdsFourCc) && pf.fourCc == kDdsFourCcDx10) {
    // A file of 128 to 147 bytes passes the first size check but is too short for the extension
    // fields.
    if (count < kDdsDx10HeaderBytes) return E_FAIL;
    conversion |= kDdsConvDx10;
    cursor.seek(kDdsHeaderBytes);
    const std::uint32_t format = cursor.u32le();
    const std::uint32_t dimension = cursor.u32le();
    const std::uint32_t miscFlag = cursor.u32le();
    const std::uint32_t arraySize = cursor.u32le();
    const std::uint32_t miscFlags2 = cursor.u32le();
    if (arraySize == 0) return kHresultInvalidData;
    info.arraySize = arraySize;
    if (format == DXGI_FORMAT_UNKNOWN || format > kLastDxgiFormat || isPaletteFormat(format))
      return kHresultNotSupported;
    info.format = format;
    // The file's cube bit is taken out here and comes back as kImageMiscTextureCube in the 2D case
    // only, so a 1D or 3D texture is never marked as a cube.
    info.miscFlags = miscFlag & ~kExtensionMiscCube;
    switch (dimension) {
      case kResource1D:
        // The height counts only when its header flag is set; without the flag any value is
        // ignored and 1 is used.
        if ((headerFlags & kHeaderHeightValid) && height != 1) return kHresultInvalidData;
        info.width = width;
        info.height = 1;
        info.depth = 1;
        info.dimension = kImageDimension1D;
        break;
      case kResource2D:
        if (miscFlag & kExtensionMiscCube) {
          info.miscFlags |= kImageMiscTextureCube;
          // The extension header counts whole cubes, ImageInfo counts faces: an array of 2 cubes
          // becomes 12.
          info.arraySize *= 6;
        }
        info.width = width;
        info.height = height;
        info.depth = 1;
        info.dimension = kImageDimension2D;
        break;
      case kResource3D:
        if (!(headerFlags & kHeaderDepthValid)) return kHresultInvalidData;
        // Direct3D has no arrays of volume textures.
        if (info.arraySize != 1) return kHresultNotSupported;
        info.width = width;
        info.height = height;
        info.depth = depth;
        info.dimension = kImageDimension3D;
        break;
      default:
        return kHresultInvalidData;
    }
    info.miscFlags2 = miscFlags2;
  } else {
    info.arraySize = 1;
    info.width = width;
    info.height = height;
    if (headerFlags & kHeaderDepthValid) {
      info.depth = depth;
      info.dimension = kImageDimension3D;
    } else {
      info.depth = 1;
      info.dimension = kImageDimension2D;
      if (caps2 & kCaps2CubeMap) {
        // A cube needs six faces, because arraySize is set to 6 below; a file that stores only
        // some of them is refused.
        if ((caps2 & kCaps2AllFaces) != kCaps2AllFaces) return kHresultNotSupported;
        info.miscFlags |= kImageMiscTextureCube;
        info.arraySize = 6;
      }
    }
    // This call overwrites conversion, so flags for classic headers have to be added after it.
    info.format = ddsPixelFormatToDxgi(pf, readFlags, conversion);
    if (info.format == DXGI_FORMAT_UNKNOWN) return kHresultNotSupported;
    // The flag comes from the DXT2 and DXT4 rows, whose formats are the same as those of DXT3 and
    // DXT5; miscFlags2 carries the difference into the image description.
    if (conversion & kDdsConvPremultipliedAlpha) info.miscFlags2 = kImageAlphaPremultiplied;
    if (readFlags & kDdsExpandLuminance) replaceFormat(kLuminanceExpansion, info, conversion);
  }
  applyReadFlagReplacements(readFlags, info, conversion);
  return S_OK;
}
