/*
 * Describes each supported pixel format by a table entry with its size and its row functions, and
 * holds the arithmetic for copying rectangles. A conversion looks up two layouts, unpacks a source
 * row to 16-bit RGBA with one and packs it with the other, so each format needs only its own pair
 * of functions instead of one per combination. The copy helpers work in bits, because pixels may
 * be smaller than a byte. checkCopyRequest has to accept a rectangle before copyRowBits uses it,
 * as the latter does no checks.
 */
#include "platform/WicPixelLayout.h"

#include <cstring>

namespace {

// 257 is 65535 / 255, so the full range maps exactly: 0 stays 0, 128 becomes 32896 and 255 becomes
// 65535.
std::uint16_t to16(std::uint32_t v8) { return static_cast<std::uint16_t>(v8 * 257); }
// Adding 128 rounds to the nearest value, so to8 undoes to16 exactly: 32896 gives 33024 / 257,
// which is 128 again.
std::uint8_t to8(std::uint32_t v16) { return static_cast<std::uint8_t>((v16 + 128) / 257); }
// Samples are stored low byte first, so bytes 0x34, 0x12 give 0x1234. Working by bytes makes this
// independent of the host's byte order and of alignment.
std::uint16_t load16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
void store16(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
void set(std::uint16_t* out, std::uint16_t r, std::uint16_t g, std::uint16_t b, std::uint16_t a) {
  out[0] = r;
  out[1] = g;
  out[2] = b;
  out[3] = a;
}

// Sub-byte samples are packed from the most significant bit down.
template <unsigned Bits>
std::uint32_t sample(const std::uint8_t* row, std::size_t x) {
  // For 2-bit samples and x = 5, bit is 10: byte 1 is shifted right by 8 - 2 - 2 = 4 and masked
  // with 3.
  const std::size_t bit = x * Bits;
  return (row[bit / 8] >> (8 - Bits - bit % 8)) & ((1u << Bits) - 1);
}

template <unsigned Bits>
void unpackIndexed(const std::uint8_t* row, std::size_t width, const WicPaletteEntries* palette,
                   std::uint16_t* rgba) {
  for (std::size_t x = 0; x < width; ++x, rgba += 4) {
    // palette must not be null. An index has at most 8 bits, so it stays within the 256 entries
    // whatever the row holds.
    const std::uint8_t* e = palette->rgba + 4 * sample<Bits>(row, x);
    set(rgba, to16(e[0]), to16(e[1]), to16(e[2]), to16(e[3]));
  }
}

template <unsigned Bits>
void unpackGrayBits(const std::uint8_t* row, std::size_t width, const WicPaletteEntries*,
                    std::uint16_t* rgba) {
  // The largest sample value divides 65535 evenly for 1, 2 and 4 bits (factors 65535, 21845 and
  // 4369), so white becomes exactly 65535. A 4-bit sample of 10 becomes 43690.
  constexpr std::uint32_t top = (1u << Bits) - 1;
  for (std::size_t x = 0; x < width; ++x, rgba += 4) {
    const auto g = static_cast<std::uint16_t>(sample<Bits>(row, x) * (65535 / top));
    set(rgba, g, g, g, 65535);
  }
}

void unpackGray16(const std::uint8_t* row, std::size_t width, const WicPaletteEntries*,
                  std::uint16_t* rgba) {
  for (std::size_t x = 0; x < width; ++x, rgba += 4) {
    const std::uint16_t g = load16(row + 2 * x);
    set(rgba, g, g, g, 65535);
  }
}

// Byte layouts: channel offsets of R, G, B and A (-1: absent, alpha then opaque).
template <int Size, int R, int G, int B, int A>
void unpackBytes(const std::uint8_t* row, std::size_t width, const WicPaletteEntries*,
                 std::uint16_t* rgba) {
  // The inner test on A keeps the array index from being negative in the versions built with A =
  // -1, where the expression is compiled but its value is not used.
  for (std::size_t x = 0; x < width; ++x, rgba += 4, row += Size)
    set(rgba, to16(row[R]), to16(row[G]), to16(row[B]), A < 0 ? 65535 : to16(row[A < 0 ? 0 : A]));
}

template <int Size, int R, int G, int B, int A>
void packBytes(const std::uint16_t* rgba, std::size_t width, std::uint8_t* row) {
  for (std::size_t x = 0; x < width; ++x, rgba += 4, row += Size) {
    row[R] = to8(rgba[0]);
    row[G] = to8(rgba[1]);
    row[B] = to8(rgba[2]);
    // Without an alpha channel the alpha is dropped; colours are not blended with any background.
    if (A >= 0) row[A < 0 ? 0 : A] = to8(rgba[3]);
  }
}

// 32bppBGR carries an unused fourth byte, written as 255.
void packBgrx(const std::uint16_t* rgba, std::size_t width, std::uint8_t* row) {
  // This call stores alpha in the fourth byte, so the loop that sets it to 255 has to come after
  // it.
  packBytes<4, 2, 1, 0, 3>(rgba, width, row);
  for (std::size_t x = 0; x < width; ++x) row[4 * x + 3] = 255;
}

template <int Channels>
void unpackWords(const std::uint8_t* row, std::size_t width, const WicPaletteEntries*,
                 std::uint16_t* rgba) {
  // With three channels the step is 6 bytes and alpha becomes opaque; with four it is 8 bytes and
  // alpha is read from the row.
  for (std::size_t x = 0; x < width; ++x, rgba += 4, row += 2 * Channels)
    set(rgba, load16(row), load16(row + 2), load16(row + 4),
        Channels == 4 ? load16(row + 6) : std::uint16_t{65535});
}

template <int Channels>
void packWords(const std::uint16_t* rgba, std::size_t width, std::uint8_t* row) {
  for (std::size_t x = 0; x < width; ++x, rgba += 4, row += 2 * Channels)
    for (int c = 0; c < Channels; ++c) store16(row + 2 * c, rgba[c]);
}

std::uint32_t luminance(const std::uint16_t* rgba) {
  // The weights add up to 1000, so equal channels come back unchanged, and 500 rounds to nearest.
  // The largest sum, 65535 * 1000 + 500, fits in 32 bits.
  return (rgba[0] * 299u + rgba[1] * 587u + rgba[2] * 114u + 500u) / 1000u;
}

void unpackGray8(const std::uint8_t* row, std::size_t width, const WicPaletteEntries*,
                 std::uint16_t* rgba) {
  for (std::size_t x = 0; x < width; ++x, rgba += 4) {
    const std::uint16_t g = to16(row[x]);
    set(rgba, g, g, g, 65535);
  }
}

void packGray8(const std::uint16_t* rgba, std::size_t width, std::uint8_t* row) {
  // The weighting is done at 16 bits and reduced afterwards, so precision is lost only once. Alpha
  // is ignored.
  for (std::size_t x = 0; x < width; ++x, rgba += 4) row[x] = to8(luminance(rgba));
}

void packGray16(const std::uint16_t* rgba, std::size_t width, std::uint8_t* row) {
  for (std::size_t x = 0; x < width; ++x, rgba += 4) store16(row + 2 * x, luminance(rgba));
}

// A null pack marks a format that can be read but not produced from another one. CopyPixels calls
// pack without testing it and relies on CanConvert having ruled such targets out.
const WicPixelLayout kLayouts[] = {
    {&GUID_WICPixelFormat1bppIndexed, 1, unpackIndexed<1>, nullptr},
    {&GUID_WICPixelFormat2bppIndexed, 2, unpackIndexed<2>, nullptr},
    {&GUID_WICPixelFormat4bppIndexed, 4, unpackIndexed<4>, nullptr},
    {&GUID_WICPixelFormat8bppIndexed, 8, unpackIndexed<8>, nullptr},
    {&GUID_WICPixelFormatBlackWhite, 1, unpackGrayBits<1>, nullptr},
    {&GUID_WICPixelFormat2bppGray, 2, unpackGrayBits<2>, nullptr},
    {&GUID_WICPixelFormat4bppGray, 4, unpackGrayBits<4>, nullptr},
    {&GUID_WICPixelFormat8bppGray, 8, unpackGray8, packGray8},
    {&GUID_WICPixelFormat16bppGray, 16, unpackGray16, packGray16},
    {&GUID_WICPixelFormat24bppBGR, 24, unpackBytes<3, 2, 1, 0, -1>, packBytes<3, 2, 1, 0, -1>},
    {&GUID_WICPixelFormat24bppRGB, 24, unpackBytes<3, 0, 1, 2, -1>, packBytes<3, 0, 1, 2, -1>},
    {&GUID_WICPixelFormat32bppBGR, 32, unpackBytes<4, 2, 1, 0, -1>, packBgrx},
    {&GUID_WICPixelFormat32bppBGRA, 32, unpackBytes<4, 2, 1, 0, 3>, packBytes<4, 2, 1, 0, 3>},
    {&GUID_WICPixelFormat32bppRGBA, 32, unpackBytes<4, 0, 1, 2, 3>, packBytes<4, 0, 1, 2, 3>},
    {&GUID_WICPixelFormat48bppRGB, 48, unpackWords<3>, packWords<3>},
    {&GUID_WICPixelFormat64bppRGBA, 64, unpackWords<4>, packWords<4>},
};

}  // namespace

const WicPixelLayout* findWicPixelLayout(REFWICPixelFormatGUID format) {
  for (const WicPixelLayout& layout : kLayouts)
    if (*layout.format == format) return &layout;
  return nullptr;
}

bool isIndexedWicFormat(REFWICPixelFormatGUID format) {
  // BlackWhite is left out although it has one bit per pixel, because its samples are gray levels
  // and not palette indices.
  return format == GUID_WICPixelFormat1bppIndexed || format == GUID_WICPixelFormat2bppIndexed ||
         format == GUID_WICPixelFormat4bppIndexed || format == GUID_WICPixelFormat8bppIndexed;
}

bool wicRowBytes(UINT bitsPerPixel, UINT width, UINT& rowBytes) {
  // The product is formed in 64 bits so that it cannot overflow, and a partial byte is rounded up:
  // 9 pixels of 1 bit take (9 + 7) / 8 = 2 bytes.
  const std::uint64_t bytes = (std::uint64_t{width} * bitsPerPixel + 7) / 8;
  if (bytes > 0xFFFFFFFFu) return false;
  rowBytes = static_cast<UINT>(bytes);
  return true;
}

HRESULT checkCopyRequest(UINT width, UINT height, UINT bitsPerPixel, const WICRect* rect,
                         UINT stride, UINT bufferSize, const BYTE* buffer, WICRect& area) {
  if (!buffer) return E_INVALIDARG;
  // This has to precede the casts to INT below, which would otherwise turn large sizes negative.
  if (width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) return WINCODEC_ERR_VALUEOUTOFRANGE;
  area = rect ? *rect : WICRect{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
  // Negative values are rejected before the casts to unsigned, and the sums are taken in 64 bits
  // so that a large X plus Width cannot wrap round and pass.
  if (area.X < 0 || area.Y < 0 || area.Width <= 0 || area.Height <= 0 ||
      static_cast<std::uint64_t>(area.X) + static_cast<std::uint64_t>(area.Width) > width ||
      static_cast<std::uint64_t>(area.Y) + static_cast<std::uint64_t>(area.Height) > height)
    return E_INVALIDARG;
  UINT rowBytes = 0;
  if (!wicRowBytes(bitsPerPixel, static_cast<UINT>(area.Width), rowBytes) || stride < rowBytes)
    return E_INVALIDARG;
  // The last row needs only its own bytes, not a full stride: 3 rows of 10 bytes at stride 16 need
  // 16 * 2 + 10 = 42.
  const std::uint64_t needed =
      std::uint64_t{stride} * static_cast<std::uint64_t>(area.Height - 1) + rowBytes;
  if (needed > bufferSize) return WINCODEC_ERR_INSUFFICIENTBUFFER;
  return S_OK;
}

void copyRowBits(const std::uint8_t* fullRow, const WICRect& area, UINT bitsPerPixel,
                 std::uint8_t* dest) {
  const std::uint64_t firstBit = static_cast<std::uint64_t>(area.X) * bitsPerPixel;
  const std::uint64_t bitCount = static_cast<std::uint64_t>(area.Width) * bitsPerPixel;
  // A start on a byte boundary, the case for all whole-byte formats, allows a plain copy. With
  // smaller pixels, the spare low bits of the last byte may then carry neighbouring pixels.
  if (firstBit % 8 == 0) {
    std::memcpy(dest, fullRow + firstBit / 8, (bitCount + 7) / 8);
    return;
  }
  // The loop only sets bits, so the destination has to start as zero. Spare bits at the end of the
  // row stay zero on this path.
  std::memset(dest, 0, (bitCount + 7) / 8);
  for (std::uint64_t i = 0; i < bitCount; ++i) {
    const std::uint64_t from = firstBit + i;
    // Bits are numbered from the most significant down. With 1-bit pixels and X = 3, the first bit
    // is read with shift 4 and lands at shift 7 of dest[0].
    const std::uint32_t bit = (fullRow[from / 8] >> (7 - from % 8)) & 1;
    dest[i / 8] = static_cast<std::uint8_t>(dest[i / 8] | bit << (7 - i % 8));
  }
}
