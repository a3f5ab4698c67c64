/*
 * Turns rows of legacy or packed pixels into rows of a DXGI layout, and copies rows while forcing
 * alpha or exchanging red and blue. legacyExpansionKind picks a row kind from the conversion
 * flags, and unpackLegacyRow takes that kind and picks the pixel routine. expandPackedRow does the
 * same for 16-bit sources named by a DXGI format. Both hand a small lambda to eachPixel, which
 * bounds the loop by the two row lengths. The two copy routines share no state with them and
 * report no result. Multi-byte values pass through the little-endian load and store helpers, so
 * neither alignment nor host byte order matters.
 */
#include "engine/DdsRows.h"

#include "engine/DdsFormat.h"
#include "engine/DxgiExtraFormat.h"
#include "platform/DxgiFormat.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint16_t load16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
// Each byte is cast before its shift, because a byte of 0x80 or more moved up by 24 bits would not
// fit the int it otherwise promotes to.
std::uint32_t load32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
// Bits of v above the low 16 are dropped; store32 relies on this when it passes its whole value
// for the low half.
void store16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void store32(std::uint8_t* p, std::uint32_t v) {
  store16(p, v);
  store16(p + 2, v >> 16);
}

// Field widening by repeating the field's bits from the top.
std::uint8_t widen2(std::uint32_t v) { return static_cast<std::uint8_t>(v * 0x55); }
// v must be 0 to 7, or the overlapping copies would mix. For example 5 (101) gives 160 | 20 | 2 =
// 182, and 7 gives 255.
std::uint8_t widen3(std::uint32_t v) { return static_cast<std::uint8_t>(v << 5 | v << 2 | v >> 1); }
// Multiplying by 17 puts the nibble in both halves: 0xA becomes 0xAA, and 0xF reaches the full
// 255.
std::uint8_t widen4(std::uint32_t v) { return static_cast<std::uint8_t>(v * 17); }
// 16 gives 128 | 4 = 132 and 31 gives 248 | 7 = 255, so both ends of the range map exactly.
std::uint8_t widen5(std::uint32_t v) { return static_cast<std::uint8_t>(v << 3 | v >> 2); }
// 32 gives 128 | 2 = 130 and 63 gives 252 | 3 = 255.
std::uint8_t widen6(std::uint32_t v) { return static_cast<std::uint8_t>(v << 2 | v >> 4); }

void storeRgba(std::uint8_t* p, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  p[0] = r;
  p[1] = g;
  p[2] = b;
  p[3] = a;
}

// Runs unit(dest pixel, source unit) over every whole pair that fits both rows; false when not
// even one fits.
template <class Unit>
bool eachPixel(std::uint8_t* dest, std::size_t destLength, std::size_t destStep,
               const std::uint8_t* source, std::size_t sourceLength, std::size_t sourceStep,
               Unit unit) {
  // Only whole units count: a 12-byte destination at step 4 holds 3 pixels, but an 8-byte source
  // at step 3 holds 2, so 2 are written and the last 4 destination bytes stay as they were.
  const std::size_t count = std::min(destLength / destStep, sourceLength / sourceStep);
  if (count == 0) return false;
  for (std::size_t i = 0; i < count; ++i) unit(dest + i * destStep, source + i * sourceStep);
  return true;
}

// Formats whose 32 bits hold three 10-bit fields with 2 alpha bits on top. The two A2Float formats
// that copyRowOpaqueAlpha handles are not in this list, so copyRowSwapRedBlue copies them with
// their fields in place.
bool is1010102(std::uint32_t f) {
  return f == DXGI_FORMAT_R10G10B10A2_TYPELESS || f == DXGI_FORMAT_R10G10B10A2_UNORM ||
         f == DXGI_FORMAT_R10G10B10A2_UINT || f == DXGI_FORMAT_R10G10B10_XR_BIAS_A2_UNORM ||
         f == kR10G10B10SnormA2Unorm;
}

// The same pointer means the bytes are already there; memmove also keeps partly overlapping rows
// correct.
void copyShorter(std::uint8_t* dest, std::size_t destLength, const std::uint8_t* source,
                 std::size_t sourceLength) {
  if (dest != source) std::memmove(dest, source, std::min(destLength, sourceLength));
}

}  // namespace

// The tests run in order and the first match wins, so a set with several flags yields one kind.
// The A8P8 flag counts only together with the palette flag.
LegacyRowKind legacyExpansionKind(std::uint32_t conversion) {
  if (conversion & kDdsConvPalette8)
    return (conversion & kDdsConvA8P8) ? kLegacyRowA8P8 : kLegacyRowP8;
  if (conversion & kDdsConvRgb888) return kLegacyRowRgb888;
  if (conversion & kDdsConvR3G3B2) return kLegacyRowR3G3B2;
  if (conversion & kDdsConvA8R3G3B2) return kLegacyRowA8R3G3B2;
  if (conversion & kDdsConvA4L4) return kLegacyRowA4L4;
  if (conversion & kDdsConvBgr4444) return kLegacyRowBgr4444;
  if (conversion & kDdsConvL8) return kLegacyRowL8;
  if (conversion & kDdsConvL16) return kLegacyRowL16;
  if (conversion & kDdsConvA8L8) return kLegacyRowA8L8;
  return kLegacyRowNone;
}

// Each kind accepts only certain destination formats and checks them before touching the row, so a
// false result means nothing was written. The rows must not overlap: every destination pixel is
// larger than its source unit, and a forward pass would overwrite source bytes not yet read.
bool unpackLegacyRow(std::uint8_t* dest, std::size_t destLength, std::uint32_t destFormat,
                     const std::uint8_t* source, std::size_t sourceLength, LegacyRowKind kind,
                     const std::uint8_t* palette, std::uint32_t rowFlags) {
  if (!dest || !source) return false;
  const bool opaque = (rowFlags & kRowOpaqueAlpha) != 0;
  // Kinds with stored alpha go through this or test opaque directly; the flag replaces the stored
  // value rather than blending with it.
  auto alphaOf = [opaque](std::uint32_t a) { return opaque ? std::uint8_t{255} : static_cast<std::uint8_t>(a); };
  switch (kind) {
    case kLegacyRowRgb888:
      if (destFormat != DXGI_FORMAT_R8G8B8A8_UNORM) return false;
      // The source bytes run blue, green, red, so s[2] is stored first. There is no stored alpha,
      // hence the fixed 255.
      return eachPixel(dest, destLength, 4, source, sourceLength, 3,
                       [](std::uint8_t* d, const std::uint8_t* s) { storeRgba(d, s[2], s[1], s[0], 255); });
    case kLegacyRowR3G3B2:
      if (destFormat == DXGI_FORMAT_R8G8B8A8_UNORM)
        return eachPixel(dest, destLength, 4, source, sourceLength, 1,
                         [](std::uint8_t* d, const std::uint8_t* s) {
                           // Red is the top 3 bits, green the next 3, blue the low 2. 0xB6 splits
                           // into 5, 5 and 2 and becomes 182, 182, 170.
                           storeRgba(d, widen3(s[0] >> 5), widen3((s[0] >> 2) & 7), widen2(s[0] & 3), 255);
                         });
      if (destFormat == DXGI_FORMAT_B5G6R5_UNORM)
        return eachPixel(dest, destLength, 2, source, sourceLength, 1,
                         [](std::uint8_t* d, const std::uint8_t* s) {
                           const std::uint32_t r = s[0] >> 5, g = (s[0] >> 2) & 7, b = s[0] & 3;
                           // The fields are widened to 5, 6 and 5 bits by the same bit repetition.
                           // 0xB6 gives r5 = 22, g6 = 45 and b5 = 21, packed as 0xB5B5.
                           const std::uint32_t r5 = r << 2 | r >> 1;
                           const std::uint32_t g6 = g << 3 | g;
                           const std::uint32_t b5 = b << 3 | b << 1 | b >> 1;
                           store16(d, r5 << 11 | g6 << 5 | b5);
                         });
      return false;
    case kLegacyRowA8R3G3B2:
      if (destFormat != DXGI_FORMAT_R8G8B8A8_UNORM) return false;
      return eachPixel(dest, destLength, 4, source, sourceLength, 2,
                       [&](std::uint8_t* d, const std::uint8_t* s) {
                         // The first byte holds the 3:3:2 colour and the second the alpha.
                         storeRgba(d, widen3(s[0] >> 5), widen3((s[0] >> 2) & 7), widen2(s[0] & 3), alphaOf(s[1]));
                       });
    case kLegacyRowP8:
      if (destFormat != DXGI_FORMAT_R8G8B8A8_UNORM || !palette) return false;
      // The index is one byte, so the highest entry read starts at offset 1020 and ends at 1024,
      // the size of the palette. The entry is copied whole, its own alpha byte included, and
      // kRowOpaqueAlpha plays no part.
      return eachPixel(dest, destLength, 4, source, sourceLength, 1,
                       [&](std::uint8_t* d, const std::uint8_t* s) { std::memcpy(d, palette + 4 * s[0], 4); });
    case kLegacyRowA8P8:
      if (destFormat != DXGI_FORMAT_R8G8B8A8_UNORM || !palette) return false;
      return eachPixel(dest, destLength, 4, source, sourceLength, 2,
                       [&](std::uint8_t* d, const std::uint8_t* s) {
                         const std::uint32_t alpha = opaque ? 0xFFu : s[1];
                         // Alpha is ORed into the top byte of the entry, so the pixel's own alpha
                         // comes through exactly only when the palette entry has 0 there.
                         store32(d, load32(palette + 4 * s[0]) | alpha << 24);
                       });
    case kLegacyRowA4L4:
      if (destFormat == DXGI_FORMAT_R8G8B8A8_UNORM)
        return eachPixel(dest, destLength, 4, source, sourceLength, 1,
                         [&](std::uint8_t* d, const std::uint8_t* s) {
                           // The low nibble is luminance and the high nibble alpha: 0xA3 gives 51
                           // for red, green and blue, and alpha 170.
                           const std::uint8_t l = widen4(s[0] & 0xF);
                           storeRgba(d, l, l, l, opaque ? 255 : widen4(s[0] >> 4));
                         });
      if (destFormat == DXGI_FORMAT_B4G4R4A4_UNORM)
        return eachPixel(dest, destLength, 2, source, sourceLength, 1,
                         [&](std::uint8_t* d, const std::uint8_t* s) {
                           const std::uint32_t l = s[0] & 0xF;
                           const std::uint32_t a = opaque ? 0xF : s[0] >> 4;
                           // No widening is needed, since the destination also has 4-bit fields;
                           // 0xA3 becomes 0xA333.
                           store16(d, a << 12 | l << 8 | l << 4 | l);
                         });
      return false;
    case kLegacyRowL8:
      if (destFormat != DXGI_FORMAT_R8G8B8A8_UNORM) return false;
      return eachPixel(dest, destLength, 4, source, sourceLength, 1,
                       [](std::uint8_t* d, const std::uint8_t* s) { storeRgba(d, s[0], s[0], s[0], 255); });
    case kLegacyRowL16:
      if (destFormat != DXGI_FORMAT_R16G16B16A16_UNORM) return false;
      return eachPixel(dest, destLength, 8, source, sourceLength, 2,
                       [](std::uint8_t* d, const std::uint8_t* s) {
                         // The destination channels are 16 bits wide, so the luminance keeps its
                         // full precision; 0xFFFF is opaque alpha.
                         const std::uint16_t l = load16(s);
                         store16(d, l);
                         store16(d + 2, l);
                         store16(d + 4, l);
                         store16(d + 6, 0xFFFF);
                       });
    case kLegacyRowA8L8:
      if (destFormat != DXGI_FORMAT_R8G8B8A8_UNORM) return false;
      return eachPixel(dest, destLength, 4, source, sourceLength, 2,
                       [&](std::uint8_t* d, const std::uint8_t* s) { storeRgba(d, s[0], s[0], s[0], alphaOf(s[1])); });
    // Takes kLegacyRowNone and also kLegacyRowBgr4444; 4:4:4:4 pixels are widened by
    // expandPackedRow.
    default:
      return false;
  }
}

// As in unpackLegacyRow, false means the destination is untouched, and the rows must not overlap
// because each 2-byte pixel grows to 4.
bool expandPackedRow(std::uint8_t* dest, std::size_t destLength, std::uint32_t destFormat,
                     const std::uint8_t* source, std::size_t sourceLength,
                     std::uint32_t sourceFormat, std::uint32_t rowFlags) {
  if (!dest || !source || destFormat != DXGI_FORMAT_R8G8B8A8_UNORM) return false;
  const bool opaque = (rowFlags & kRowOpaqueAlpha) != 0;
  switch (sourceFormat) {
    case DXGI_FORMAT_B5G6R5_UNORM:
      return eachPixel(dest, destLength, 4, source, sourceLength, 2,
                       [](std::uint8_t* d, const std::uint8_t* s) {
                         const std::uint32_t v = load16(s);
                         // 0x8410 splits into 16, 32 and 16 and becomes 132, 130, 132. This format
                         // has no alpha bits, so 255 is written with or without the flag.
                         storeRgba(d, widen5(v >> 11), widen6((v >> 5) & 0x3F), widen5(v & 0x1F), 255);
                       });
    case DXGI_FORMAT_B5G5R5A1_UNORM:
      return eachPixel(dest, destLength, 4, source, sourceLength, 2,
                       [&](std::uint8_t* d, const std::uint8_t* s) {
                         const std::uint32_t v = load16(s);
                         // The top bit is the whole alpha, so the result is either 0 or 255.
                         const bool alpha = opaque || (v & 0x8000) != 0;
                         storeRgba(d, widen5((v >> 10) & 0x1F), widen5((v >> 5) & 0x1F), widen5(v & 0x1F),
                                   alpha ? 255 : 0);
                       });
    case DXGI_FORMAT_B4G4R4A4_UNORM:
      return eachPixel(dest, destLength, 4, source, sourceLength, 2,
                       [&](std::uint8_t* d, const std::uint8_t* s) {
                         const std::uint32_t v = load16(s);
                         // Alpha is the top nibble, then red, green and blue: 0x8F40 becomes 255,
                         // 68, 0 with alpha 136.
                         storeRgba(d, widen4((v >> 8) & 0xF), widen4((v >> 4) & 0xF), widen4(v & 0xF),
                                   opaque ? 255 : widen4(v >> 12));
                       });
    default:
      return false;
  }
}

// The row is copied first and alpha is then overwritten in the destination, so the same code
// serves an in-place call, where the copy does nothing. Formats not listed in the switch end as a
// plain copy.
void copyRowOpaqueAlpha(std::uint8_t* dest, std::size_t destLength, const std::uint8_t* source,
                        std::size_t sourceLength, std::uint32_t format, std::uint32_t rowFlags) {
  if (!dest || !source) return;
  copyShorter(dest, destLength, source, sourceLength);
  if (!(rowFlags & kRowOpaqueAlpha)) return;
  const std::size_t length = std::min(destLength, sourceLength);
  // Stops at the last whole pixel; a trailing partial pixel keeps its copied bytes.
  auto setEach = [&](std::size_t step, auto write) {
    for (std::size_t at = 0; at + step <= length; at += step) write(dest + at);
  };
  switch (format) {
    case DXGI_FORMAT_R32G32B32A32_TYPELESS: case DXGI_FORMAT_R32G32B32A32_UINT:
      setEach(16, [](std::uint8_t* p) { store32(p + 12, 0xFFFFFFFFu); });
      break;
    case DXGI_FORMAT_R32G32B32A32_FLOAT:
      // Opaque depends on how the channel is read: 0x3F800000 is 1.0 as a 32-bit float, while the
      // integer cases use their largest value.
      setEach(16, [](std::uint8_t* p) { store32(p + 12, 0x3F800000u); });
      break;
    case DXGI_FORMAT_R32G32B32A32_SINT:
      setEach(16, [](std::uint8_t* p) { store32(p + 12, 0x7FFFFFFFu); });
      break;
    case DXGI_FORMAT_R16G16B16A16_TYPELESS: case DXGI_FORMAT_R16G16B16A16_UNORM: case DXGI_FORMAT_R16G16B16A16_UINT:
    case DXGI_FORMAT_Y416:
      setEach(8, [](std::uint8_t* p) { store16(p + 6, 0xFFFF); });
      break;
    case DXGI_FORMAT_R16G16B16A16_FLOAT:
      // 0x3C00 is 1.0 as a 16-bit float.
      setEach(8, [](std::uint8_t* p) { store16(p + 6, 0x3C00); });
      break;
    case DXGI_FORMAT_R16G16B16A16_SNORM: case DXGI_FORMAT_R16G16B16A16_SINT:
      // Signed channels peak at 0x7FFF; 0xFFFF would be read as a negative value.
      setEach(8, [](std::uint8_t* p) { store16(p + 6, 0x7FFF); });
      break;
    case DXGI_FORMAT_R10G10B10A2_TYPELESS: case DXGI_FORMAT_R10G10B10A2_UNORM: case DXGI_FORMAT_R10G10B10A2_UINT:
    case DXGI_FORMAT_R10G10B10_XR_BIAS_A2_UNORM: case DXGI_FORMAT_Y410: case kR10G10B10_7E3_A2Float:
    case kR10G10B10_6E4_A2Float: case kR10G10B10SnormA2Unorm:
      // Alpha is the top 2 bits, so setting both leaves the three colour fields alone.
      setEach(4, [](std::uint8_t* p) { store32(p, load32(p) | 0xC0000000u); });
      break;
    case DXGI_FORMAT_R8G8B8A8_TYPELESS: case DXGI_FORMAT_R8G8B8A8_UNORM: case DXGI_FORMAT_R8G8B8A8_UNORM_SRGB:
    case DXGI_FORMAT_R8G8B8A8_UINT: case DXGI_FORMAT_B8G8R8A8_UNORM: case DXGI_FORMAT_B8G8R8A8_TYPELESS:
    case DXGI_FORMAT_B8G8R8A8_UNORM_SRGB: case DXGI_FORMAT_AYUV:
      setEach(4, [](std::uint8_t* p) { p[3] = 0xFF; });
      break;
    case DXGI_FORMAT_R8G8B8A8_SNORM: case DXGI_FORMAT_R8G8B8A8_SINT:
      setEach(4, [](std::uint8_t* p) { p[3] = 0x7F; });
      break;
    case DXGI_FORMAT_A8_UNORM:
      // Every byte of this format is alpha, so the fill needs no pixel step and runs over the
      // whole destination row.
      std::memset(dest, 0xFF, destLength);
      break;
    case DXGI_FORMAT_B5G5R5A1_UNORM:
      setEach(2, [](std::uint8_t* p) { store16(p, load16(p) | 0x8000u); });
      break;
    case DXGI_FORMAT_B4G4R4A4_UNORM:
      setEach(2, [](std::uint8_t* p) { store16(p, load16(p) | 0xF000u); });
      break;
    default:
      break;
  }
}

void copyRowSwapRedBlue(std::uint8_t* dest, std::size_t destLength, const std::uint8_t* source,
                        std::size_t sourceLength, std::uint32_t format, std::uint32_t rowFlags) {
  if (!dest || !source) return;
  const std::size_t length = std::min(destLength, sourceLength);
  const bool opaque = (rowFlags & kRowOpaqueAlpha) != 0;
  // A row shorter than one 4-byte unit is copied unchanged, and the opaque flag has no effect on
  // it.
  if (length < 4) {
    copyShorter(dest, destLength, source, sourceLength);
    return;
  }
  if (is1010102(format)) {
    for (std::size_t at = 0; at + 4 <= length; at += 4) {
      const std::uint32_t v = load32(source + at);
      const std::uint32_t alpha = opaque ? 0xC0000000u : (v & 0xC0000000u);
      // The low and high 10-bit fields trade places and the middle one stays: 0x000003FF becomes
      // 0x3FF00000. The whole pixel is loaded before the store, which makes in-place use work.
      store32(dest + at, (v & 0x3FFu) << 20 | (v & 0x000FFC00u) | ((v >> 20) & 0x3FFu) | alpha);
    }
    return;
  }
  switch (format) {
    // Exchanging bytes 0 and 2 is its own inverse, so RGBA and BGRA orders share one loop.
    case DXGI_FORMAT_R8G8B8A8_TYPELESS: case DXGI_FORMAT_R8G8B8A8_UNORM: case DXGI_FORMAT_R8G8B8A8_UNORM_SRGB:
    case DXGI_FORMAT_B8G8R8A8_UNORM: case DXGI_FORMAT_B8G8R8X8_UNORM: case DXGI_FORMAT_B8G8R8A8_TYPELESS:
    case DXGI_FORMAT_B8G8R8A8_UNORM_SRGB: case DXGI_FORMAT_B8G8R8X8_TYPELESS: case DXGI_FORMAT_B8G8R8X8_UNORM_SRGB:
      for (std::size_t at = 0; at + 4 <= length; at += 4) {
        // All four bytes are read before any is written, since source and destination may be the
        // same row.
        const std::uint8_t r = source[at], g = source[at + 1], b = source[at + 2], a = source[at + 3];
        storeRgba(dest + at, b, g, r, opaque ? 255 : a);
      }
      return;
    case DXGI_FORMAT_YUY2:
      for (std::size_t at = 0; at + 2 <= length; at += 2) {
        // Saved first because in place the next line overwrites it. Y0 U Y1 V becomes U Y0 V Y1.
        const std::uint8_t first = source[at];
        dest[at] = source[at + 1];
        dest[at + 1] = first;
      }
      return;
    // Other formats are copied without a swap, and the opaque flag is not applied to them here.
    default:
      copyShorter(dest, destLength, source, sourceLength);
      return;
  }
}
