/*
 * Reads a DDS header into an ImageInfo and a set of conversion flags that say how the stored
 * pixels differ from the reported format. A header with the DX10 extension names its DXGI format
 * directly; an older one describes its pixels by a code or bit masks, which ddsPixelFormatToDxgi
 * looks up in legacyDdsFormatTable. The caller's read flags may then replace the format and add to
 * the conversion. No pixel is touched here, so format and conversion must be used together: the
 * format alone may not describe the bytes in the file.
 */
#include "engine/DdsFormat.h"

#include "engine/ByteCursor.h"

namespace {

// Packs the letters in file order, the first one lowest, to match a little-endian read: DXT1 gives
// 0x31545844. The cast to uint8_t keeps a negative char from spreading into the higher bytes.
constexpr std::uint32_t code(const char (&letters)[5]) {
  return static_cast<std::uint32_t>(static_cast<std::uint8_t>(letters[0])) |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(letters[1])) << 8 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(letters[2])) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(letters[3])) << 24;
}

// The bit count and masks stay zero because rows of this kind are matched by their code alone.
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
constexpr std::uint32_t kExpand = kDdsConvExpand;

// Bits of the header fields read.
constexpr std::uint32_t kHeaderHeightValid = 0x2;
constexpr std::uint32_t kHeaderDepthValid = 0x800000;
constexpr std::uint32_t kCaps2CubeMap = 0x200;
// Six face bits, 10 to 15; a complete cube map has all of them set.
constexpr std::uint32_t kCaps2AllFaces = 0xFC00;
constexpr std::uint32_t kExtensionMiscCube = 0x4;

enum ResourceDimension : std::uint32_t { kResource1D = 2, kResource2D = 3, kResource3D = 4 };

bool isPaletteFormat(std::uint32_t format) { return format >= 111 && format <= 114; }

// Applies the caller's format replacements that hold for either header.
void applyReadFlagReplacements(std::uint32_t readFlags, ImageInfo& info,
                               std::uint32_t& conversion) {
  // Blue-first formats are reported as their red-first counterparts, with typeless and sRGB kept
  // apart, and the swap flag records that the bytes still have the old order. Formats 88, 92 and
  // 93 store no alpha while their replacements do, hence the extra kDdsConvNoAlpha.
  if (readFlags & kDdsForceRgbaOrder) {
    switch (info.format) {
      case 87: info.format = 28; conversion |= kDdsConvSwapRedBlue; break;
      case 88: info.format = 28; conversion |= kDdsConvSwapRedBlue | kDdsConvNoAlpha; break;
      case 90: info.format = 27; conversion |= kDdsConvSwapRedBlue; break;
      case 91: info.format = 29; conversion |= kDdsConvSwapRedBlue; break;
      case 92: info.format = 27; conversion |= kDdsConvSwapRedBlue | kDdsConvNoAlpha; break;
      case 93: info.format = 29; conversion |= kDdsConvSwapRedBlue | kDdsConvNoAlpha; break;
      default: break;
    }
  }
  // Format 85 from the extension header becomes 28 with kDdsConvExpand and kDdsConvBgr565. The
  // same format from the 8-bit 3:3:2 row already carries kDdsConvExpand, so it keeps
  // kDdsConvR3G3B2 as its only source layout.
  if (readFlags & kDdsNo16BitFormats) {
    std::uint32_t packed = 0;
    switch (info.format) {
      case 85: packed = kDdsConvBgr565; break;
      case 86: packed = kDdsConvBgr5551; break;
      case 115: packed = kDdsConvBgr4444; break;
      default: return;
    }
    info.format = 28;
    // Legacy rows that already expand (3:3:2, 4:4 luminance) unpack straight to the new format;
    // the others widen their stored 16-bit layout.
    if (!(conversion & kDdsConvExpand)) conversion |= kDdsConvExpand | packed;
  }
}

// Widens luminance to four channels. It serves legacy headers only, where the table maps luminance
// to these one- and two-channel formats. The results, 28 and 11, are left alone by the
// replacements that run afterwards.
void applyLuminanceExpansion(ImageInfo& info, std::uint32_t& conversion) {
  switch (info.format) {
    case 49: info.format = 28; conversion |= kDdsConvA8L8 | kDdsConvExpand; break;
    case 56: info.format = 11; conversion |= kDdsConvL16 | kDdsConvExpand; break;
    case 61: info.format = 28; conversion |= kDdsConvL8 | kDdsConvExpand; break;
    default: break;
  }
}

}  // namespace

// Each row pairs a stored layout with the format to report and the conversion between them; the
// first match decides. A 24-bit file with masks 0xff0000, 0xff00 and 0xff is reported as 28 with
// expansion, since DXGI has no 24-bit colour format. Rows with a plain number as their code match
// files that store a number in place of the four letters.
const LegacyDdsFormat legacyDdsFormatTable[kLegacyDdsFormatCount] = {
    fourCcRow(71, 0, code("DXT1")),
    fourCcRow(74, 0, code("DXT3")),
    fourCcRow(77, 0, code("DXT5")),
    fourCcRow(74, kDdsConvPremultipliedAlpha, code("DXT2")),
    fourCcRow(77, kDdsConvPremultipliedAlpha, code("DXT4")),
    fourCcRow(80, 0, code("BC4U")),
    fourCcRow(81, 0, code("BC4S")),
    fourCcRow(83, 0, code("BC5U")),
    fourCcRow(84, 0, code("BC5S")),
    fourCcRow(80, 0, code("ATI1")),
    fourCcRow(83, 0, code("ATI2")),
    fourCcRow(68, 0, code("RGBG")),
    fourCcRow(69, 0, code("GRGB")),
    maskRow(87, 0, kRgbA, 32, 0xff0000, 0xff00, 0xff, 0xff000000),
    maskRow(88, 0, kDdsRgb, 32, 0xff0000, 0xff00, 0xff, 0),
    maskRow(28, 0, kRgbA, 32, 0xff, 0xff00, 0xff0000, 0xff000000),
    maskRow(28, kDdsConvNoAlpha, kDdsRgb, 32, 0xff, 0xff00, 0xff0000, 0),
    maskRow(35, 0, kDdsRgb, 32, 0xffff, 0xffff0000, 0, 0),
    maskRow(24, kDdsConvSwapRedBlue, kDdsRgb, 32, 0x3ff, 0xffc00, 0x3ff00000, 0xc0000000),
    maskRow(24, 0, kDdsRgb, 32, 0x3ff00000, 0xffc00, 0x3ff, 0xc0000000),
    maskRow(28, kExpand | kDdsConvNoAlpha | kDdsConvRgb888, kDdsRgb, 24, 0xff0000, 0xff00, 0xff, 0),
    maskRow(85, kDdsConvBgr565, kDdsRgb, 16, 0xf800, 0x7e0, 0x1f, 0),
    maskRow(86, kDdsConvBgr5551, kRgbA, 16, 0x7c00, 0x3e0, 0x1f, 0x8000),
    maskRow(86, kDdsConvNoAlpha | kDdsConvBgr5551, kDdsRgb, 16, 0x7c00, 0x3e0, 0x1f, 0),
    maskRow(28, kExpand | kDdsConvA8R3G3B2, kDdsRgb, 16, 0xe0, 0x1c, 0x3, 0xff00),
    maskRow(85, kExpand | kDdsConvR3G3B2, kDdsRgb, 8, 0xe0, 0x1c, 0x3, 0),
    maskRow(61, 0, kDdsLuminance, 8, 0xff, 0, 0, 0),
    maskRow(56, 0, kDdsLuminance, 16, 0xffff, 0, 0, 0),
    maskRow(49, 0, kDdsLuminance | kDdsAlphaPixels, 16, 0xff, 0, 0, 0xff00),
    maskRow(65, 0, kDdsAlpha, 8, 0, 0, 0, 0xff),
    fourCcRow(11, 0, 36),
    fourCcRow(13, 0, 110),
    fourCcRow(54, 0, 111),
    fourCcRow(34, 0, 112),
    fourCcRow(10, 0, 113),
    fourCcRow(41, 0, 114),
    fourCcRow(16, 0, 115),
    fourCcRow(2, 0, 116),
    maskRow(41, 0, kDdsRgb, 32, 0xffffffff, 0, 0, 0),
    maskRow(28, kExpand | kDdsConvPalette8 | kDdsConvA8P8, kDdsPaletteIndexed8, 16, 0, 0, 0, 0),
    maskRow(28, kExpand | kDdsConvPalette8, kDdsPaletteIndexed8, 8, 0, 0, 0, 0),
    maskRow(115, kDdsConvBgr4444, kRgbA, 16, 0xf00, 0xf0, 0xf, 0xf000),
    maskRow(115, kDdsConvNoAlpha | kDdsConvBgr4444, kDdsRgb, 16, 0xf00, 0xf0, 0xf, 0),
    maskRow(115, kExpand | kDdsConvA4L4, kDdsLuminance, 8, 0xf, 0, 0, 0xf0),
    fourCcRow(107, 0, code("YUY2")),
    fourCcRow(107, kDdsConvSwapRedBlue, code("UYVY")),
    maskRow(51, 0, kDdsBumpDuDv, 16, 0xff, 0xff00, 0, 0),
    maskRow(31, 0, kDdsBumpDuDv, 32, 0xff, 0xff00, 0xff0000, 0xff000000),
    maskRow(37, 0, kDdsBumpDuDv, 32, 0xffff, 0xffff0000, 0, 0),
};

// Returns 0 when no row fits or the fitting row is refused; conversion is 0 in both cases.
std::uint32_t ddsPixelFormatToDxgi(const DdsPixelFormat& pf, std::uint32_t readFlags,
                                   std::uint32_t& conversion) {
  conversion = 0;
  for (const LegacyDdsFormat& row : legacyDdsFormatTable) {
    const DdsPixelFormat& want = row.pixelFormat;
    // One common flag is enough to go on, because the comparisons below do the sorting: 32-bit
    // colour with and without alpha is told apart by alphaMask, not by the flags.
    if ((want.flags & pf.flags) == 0) continue;
    bool match = false;
    if (want.flags & kDdsFourCc) {
      match = want.fourCc == pf.fourCc;
    } else if (want.flags & kDdsPaletteIndexed8) {
      // Palette rows have no masks, so only the bit count separates plain 8-bit indices from the
      // 16-bit form with alpha.
      match = want.bitCount == pf.bitCount;
    } else {
      match = want.bitCount == pf.bitCount && want.redMask == pf.redMask &&
              want.greenMask == pf.greenMask && want.blueMask == pf.blueMask &&
              want.alphaMask == pf.alphaMask;
    }
    if (!match) continue;
    // Ends the search instead of trying later rows. The flag bars only rows that expand by
    // themselves; an expansion asked for through other read flags is still added later.
    if ((row.conversion & kDdsConvExpand) && (readFlags & kDdsNoLegacyExpansion)) return 0;
    conversion = row.conversion;
    // The exclusive or reverses both rows of format 24: the one with red mask 0x3ff loses its
    // swap, and the one with 0x3ff00000 gains it.
    if (row.format == 24 && (readFlags & kDdsInvertRgb10A2Swap)) conversion ^= kDdsConvSwapRedBlue;
    return row.format;
  }
  return 0;
}

// Only S_OK makes the results usable, as a failure part-way leaves info partly filled. Width,
// height, depth and mip count are handed on as stored, apart from the cases set below.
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
  // The eight 4-byte fields so far end at offset 32; the 44 bytes from there to the pixel format
  // are not used.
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

  // A stored count of 0 still means that the top level is there.
  info.mipLevels = mipCount == 0 ? 1 : mipCount;
  if ((pf.flags & kDdsFourCc) && pf.fourCc == kDdsFourCcDx10) {
    // The first size test covers only the legacy header, so the extension behind it needs a test
    // of its own.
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
    if (format == 0 || format > 190 || isPaletteFormat(format)) return kHresultNotSupported;
    info.format = format;
    // The file's cube bit is taken out here and, for 2D textures only, put back as the image's own
    // flag.
    info.miscFlags = miscFlag & ~kExtensionMiscCube;
    switch (dimension) {
      case kResource1D:
        // The height is held to 1 only if the header marks the field as valid; otherwise its value
        // is ignored.
        if ((headerFlags & kHeaderHeightValid) && height != 1) return kHresultInvalidData;
        info.width = width;
        info.height = 1;
        info.depth = 1;
        info.dimension = kImageDimension1D;
        break;
      case kResource2D:
        if (miscFlag & kExtensionMiscCube) {
          info.miscFlags |= kImageMiscTextureCube;
          // The file counts whole cubes while ImageInfo counts faces: 2 cubes become an array of
          // 12.
          info.arraySize *= 6;
        }
        info.width = width;
        info.height = height;
        info.depth = 1;
        info.dimension = kImageDimension2D;
        break;
      case kResource3D:
        if (!(headerFlags & kHeaderDepthValid)) return kHresultInvalidData;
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
    // A valid depth field decides first, so the cube bits are not looked at for a volume.
    if (headerFlags & kHeaderDepthValid) {
      info.depth = depth;
      info.dimension = kImageDimension3D;
    } else {
      info.depth = 1;
      info.dimension = kImageDimension2D;
      if (caps2 & kCaps2CubeMap) {
        // A cube map with missing faces is refused, because six are reported below and the file
        // would hold fewer.
        if ((caps2 & kCaps2AllFaces) != kCaps2AllFaces) return kHresultNotSupported;
        info.miscFlags |= kImageMiscTextureCube;
        info.arraySize = 6;
      }
    }
    info.format = ddsPixelFormatToDxgi(pf, readFlags, conversion);
    if (info.format == 0) return kHresultNotSupported;
    // DXT2 and DXT4 share formats 74 and 77 with DXT3 and DXT5, so the format alone could not tell
    // that the colour is premultiplied.
    if (conversion & kDdsConvPremultipliedAlpha) info.miscFlags2 = kImageAlphaPremultiplied;
    if (readFlags & kDdsExpandLuminance) applyLuminanceExpansion(info, conversion);
  }
  // Comes last because it has to see the format that either path settled on, including one changed
  // by the luminance step.
  applyReadFlagReplacements(readFlags, info, conversion);
  return S_OK;
}
