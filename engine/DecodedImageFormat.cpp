/*
 * Answers size questions about DXGI formats: bits per pixel, row pitch, slice size, stored rows
 * and mip counts. dxgiRowSliceSize is the centre; it sorts a format into block, packed, planar or
 * plain layout and takes the bit count from dxgiFormatBits for block and plain ones. dxgiRowCount
 * repeats the same layout rules for heights, so the two must change together. The functions keep
 * no state, and their results depend only on the arguments.
 */
#include "engine/DecodedImageFormat.h"

#include "engine/DecodedImageMath.h"
#include "engine/DxgiExtraFormat.h"
#include "platform/DxgiFormat.h"

#include <algorithm>
#include <bit>

namespace {

// Both ends are included. The callers rely on the DXGI numbers of a format family being
// consecutive.
bool inRange(std::uint32_t value, std::uint32_t first, std::uint32_t last) {
  return value >= first && value <= last;
}

constexpr std::uint64_t kBlockPixels = 4 * 4;

// 8 bytes for BC1 and BC4, 16 for the other block formats.
std::uint64_t blockBytes(std::uint32_t format) {
  return kBlockPixels * dxgiFormatBits(format) / 8;
}

// A source flag overrides the format's own size, so a row can be measured as the file stores it,
// such as 24 bits where the destination format has 32. With several flags set, the widest wins.
std::uint64_t sourceBits(std::uint32_t format, std::uint32_t pitchFlags) {
  if (pitchFlags & kPitchSource24Bit) return 24;
  if (pitchFlags & kPitchSource16Bit) return 16;
  if (pitchFlags & kPitchSource8Bit) return 8;
  return dxgiFormatBits(format);
}

// The largest requested alignment wins; 1 leaves the pitch at the bare byte count.
std::uint64_t pitchAlignment(std::uint32_t pitchFlags) {
  if (pitchFlags & kPitch4096) return 4096;
  if (pitchFlags & kPitch64) return 64;
  if (pitchFlags & kPitch32) return 32;
  if (pitchFlags & kPitch16) return 16;
  if (pitchFlags & kPitchDword) return 4;
  return 1;
}

}  // namespace

// For a format that gets 0 here, dxgiRowSliceSize still succeeds but with pitch and slice 0, so
// its true result does not prove the format is known.
std::uint32_t dxgiFormatBits(std::uint32_t f) {
  if (inRange(f, DXGI_FORMAT_R32G32B32A32_TYPELESS, DXGI_FORMAT_R32G32B32A32_SINT)) return 128;
  if (inRange(f, DXGI_FORMAT_R32G32B32_TYPELESS, DXGI_FORMAT_R32G32B32_SINT)) return 96;
  if (inRange(f, DXGI_FORMAT_R16G16B16A16_TYPELESS, DXGI_FORMAT_X32_TYPELESS_G8X24_UINT) || f == DXGI_FORMAT_Y416 ||
      f == DXGI_FORMAT_Y210 || f == DXGI_FORMAT_Y216)
    return 64;
  if (inRange(f, DXGI_FORMAT_R10G10B10A2_TYPELESS, DXGI_FORMAT_X24_TYPELESS_G8_UINT) ||
      inRange(f, DXGI_FORMAT_R9G9B9E5_SHAREDEXP, DXGI_FORMAT_G8R8_G8B8_UNORM) ||
      inRange(f, DXGI_FORMAT_B8G8R8A8_UNORM, DXGI_FORMAT_B8G8R8X8_UNORM_SRGB) || f == DXGI_FORMAT_AYUV ||
      f == DXGI_FORMAT_Y410 || f == DXGI_FORMAT_YUY2 || f == kR10G10B10_7E3_A2Float || f == kR10G10B10_6E4_A2Float ||
      f == kR10G10B10SnormA2Unorm)
    return 32;
  // For planar formats this is an average over the planes: P010 has 16 bits of luma per pixel plus
  // 32 bits of chroma per 2x2 pixels, making 24.
  if (f == DXGI_FORMAT_P010 || f == DXGI_FORMAT_P016 || inRange(f, kD16UnormS8Uint, kX16TypelessG8Uint) ||
      f == DXGI_FORMAT_V408)
    return 24;
  if (inRange(f, DXGI_FORMAT_R8G8_TYPELESS, DXGI_FORMAT_R16_SINT) || f == DXGI_FORMAT_B5G6R5_UNORM ||
      f == DXGI_FORMAT_B5G5R5A1_UNORM || f == DXGI_FORMAT_A8P8 || f == DXGI_FORMAT_B4G4R4A4_UNORM ||
      f == DXGI_FORMAT_P208 || f == DXGI_FORMAT_V208)
    return 16;
  // NV12 averages 8 bits of luma and 4 of chroma per pixel.
  if (f == DXGI_FORMAT_NV12 || f == DXGI_FORMAT_420_OPAQUE || f == DXGI_FORMAT_NV11) return 12;
  if (inRange(f, DXGI_FORMAT_R8_TYPELESS, DXGI_FORMAT_A8_UNORM) ||
      inRange(f, DXGI_FORMAT_BC2_TYPELESS, DXGI_FORMAT_BC3_UNORM_SRGB) ||
      inRange(f, DXGI_FORMAT_BC5_TYPELESS, DXGI_FORMAT_BC5_SNORM) ||
      inRange(f, DXGI_FORMAT_BC6H_TYPELESS, DXGI_FORMAT_BC7_UNORM_SRGB) ||
      inRange(f, DXGI_FORMAT_AI44, DXGI_FORMAT_P8) || f == kR4G4Unorm)
    return 8;
  if (inRange(f, DXGI_FORMAT_BC1_TYPELESS, DXGI_FORMAT_BC1_UNORM_SRGB) ||
      inRange(f, DXGI_FORMAT_BC4_TYPELESS, DXGI_FORMAT_BC4_SNORM))
    return 4;
  if (f == DXGI_FORMAT_R1_UNORM) return 1;
  return 0;
}

bool isBlockCompressed(std::uint32_t format) {
  return inRange(format, DXGI_FORMAT_BC1_TYPELESS, DXGI_FORMAT_BC5_SNORM) ||
         inRange(format, DXGI_FORMAT_BC6H_TYPELESS, DXGI_FORMAT_BC7_UNORM_SRGB);
}

bool hasPlanarLayout(std::uint32_t f) {
  return inRange(f, DXGI_FORMAT_NV12, DXGI_FORMAT_420_OPAQUE) || f == DXGI_FORMAT_NV11 ||
         inRange(f, kD16UnormS8Uint, kX16TypelessG8Uint) || inRange(f, DXGI_FORMAT_P208, DXGI_FORMAT_V408);
}

bool isPaletteFormat(std::uint32_t format) {
  return inRange(format, DXGI_FORMAT_AI44, DXGI_FORMAT_A8P8);
}

// The steps run without individual checks because CheckedSize stays failed after the first
// overflow. size is written only on success, and the pitch flags matter only in the last branch.
bool dxgiRowSliceSize(std::uint32_t f, std::uint64_t w, std::uint64_t h, std::uint32_t pitchFlags,
                      RowSliceSize& size) {
  CheckedSize m;
  std::uint64_t pitch = 0;
  std::uint64_t slice = 0;
  const std::uint64_t halfWidth = m.add(w, 1) / 2;
  const std::uint64_t halfHeightUp = m.add(h, 1) / 2;
  if (isBlockCompressed(f)) {
    // Partial blocks count as whole ones, and there is at least one each way: a 5x5 BC1 slice has
    // 2 by 2 blocks, pitch 16 and size 32.
    const std::uint64_t across = std::max<std::uint64_t>(1, m.add(w, 3) / 4);
    const std::uint64_t down = std::max<std::uint64_t>(1, m.add(h, 3) / 4);
    pitch = m.mul(across, blockBytes(f));
    slice = m.mul(pitch, down);
  } else if (f == DXGI_FORMAT_R8G8_B8G8_UNORM || f == DXGI_FORMAT_G8R8_G8B8_UNORM || f == DXGI_FORMAT_YUY2) {
    // Two pixels share 4 bytes, so a width of 5 takes 3 pairs, or 12 bytes.
    pitch = m.mul(halfWidth, 4);
    slice = m.mul(pitch, h);
  } else if (f == DXGI_FORMAT_Y210 || f == DXGI_FORMAT_Y216) {
    pitch = m.mul(halfWidth, 8);
    slice = m.mul(pitch, h);
  } else if (f == DXGI_FORMAT_NV12 || f == DXGI_FORMAT_420_OPAQUE) {
    // The chroma rows follow the luma rows at the same pitch. A 5x5 slice has pitch 6 and 5 + 3
    // rows, 48 bytes in all.
    pitch = m.alignUp(w, 2);
    slice = m.mul(pitch, m.add(h, halfHeightUp));
  } else if (f == DXGI_FORMAT_P010 || f == DXGI_FORMAT_P016 || inRange(f, kD16UnormS8Uint, kX16TypelessG8Uint)) {
    pitch = m.mul(halfWidth, 4);
    slice = m.mul(pitch, m.add(h, halfHeightUp));
  } else if (f == DXGI_FORMAT_NV11) {
    pitch = m.alignUp(w, 4);
    slice = m.mul(m.mul(pitch, h), 2);
  } else if (f == DXGI_FORMAT_P208) {
    pitch = m.alignUp(w, 2);
    slice = m.mul(m.mul(pitch, h), 2);
  } else if (f == DXGI_FORMAT_V208) {
    pitch = w;
    slice = m.mul(w, m.add(h, m.alignUp(h, 2)));
  } else if (f == DXGI_FORMAT_V408) {
    pitch = w;
    slice = m.mul(w, m.add(h, m.mul(h / 2, 4)));
  } else {
    // Bits are rounded up to bytes and then to the alignment: 5 pixels of 24 bits are 15 bytes, or
    // 16 with kPitchDword.
    const std::uint64_t bits = m.mul(w, sourceBits(f, pitchFlags));
    pitch = m.alignUp(m.add(bits, 7) / 8, pitchAlignment(pitchFlags));
    slice = m.mul(pitch, h);
  }
  if (!m.ok()) return false;
  size = {pitch, slice};
  return true;
}

// Rows here times the pitch from dxgiRowSliceSize must equal its slice size. The sums are
// unchecked, so use heights that function has accepted. A height of 5 gives 2 rows for a block
// format and 8 for NV12.
std::uint64_t dxgiRowCount(std::uint32_t f, std::uint64_t h) {
  if (isBlockCompressed(f)) return std::max<std::uint64_t>(1, (h + 3) / 4);
  if (inRange(f, DXGI_FORMAT_NV12, DXGI_FORMAT_420_OPAQUE) || inRange(f, kD16UnormS8Uint, kX16TypelessG8Uint))
    return h + (h + 1) / 2;
  if (f == DXGI_FORMAT_NV11 || f == DXGI_FORMAT_P208) return h * 2;
  if (f == DXGI_FORMAT_V208) return h + ((h + 1) & ~std::uint64_t{1});
  if (f == DXGI_FORMAT_V408) return h + (h / 2) * 4;
  return h;
}

std::uint32_t toSrgbFormat(std::uint32_t f) {
  switch (f) {
    case DXGI_FORMAT_R8G8B8A8_UNORM: return DXGI_FORMAT_R8G8B8A8_UNORM_SRGB;
    case DXGI_FORMAT_BC1_UNORM: return DXGI_FORMAT_BC1_UNORM_SRGB;
    case DXGI_FORMAT_BC2_UNORM: return DXGI_FORMAT_BC2_UNORM_SRGB;
    case DXGI_FORMAT_BC3_UNORM: return DXGI_FORMAT_BC3_UNORM_SRGB;
    case DXGI_FORMAT_B8G8R8A8_UNORM: return DXGI_FORMAT_B8G8R8A8_UNORM_SRGB;
    case DXGI_FORMAT_B8G8R8X8_UNORM: return DXGI_FORMAT_B8G8R8X8_UNORM_SRGB;
    case DXGI_FORMAT_BC7_UNORM: return DXGI_FORMAT_BC7_UNORM_SRGB;
    // Formats without an sRGB twin in this list, and those already sRGB, come back unchanged.
    default: return f;
  }
}

std::uint64_t fullMipChain(std::uint64_t width, std::uint64_t height, std::uint64_t depth) {
  const std::uint64_t largest = std::max({width, height, depth, std::uint64_t{1}});
  // The bit width counts the halvings plus the first level: 5 gives 3 levels (5, 2, 1) and 256
  // gives 9. The 1 in the maximum makes all-zero sizes give one level.
  return static_cast<std::uint64_t>(std::bit_width(largest));
}

// mipLevels is both input and output, but only 0 is rewritten; a refused count keeps its value.
bool validateMipCount3D(std::uint64_t width, std::uint64_t height, std::uint64_t depth,
                        std::uint64_t& mipLevels) {
  const std::uint64_t chain = fullMipChain(width, height, depth);
  if (mipLevels == 0) {
    mipLevels = chain;
    return true;
  }
  return mipLevels <= chain;
}

bool validateMipCount2D(std::uint64_t width, std::uint64_t height, std::uint64_t& mipLevels) {
  // A depth of 1 can never lengthen the chain.
  return validateMipCount3D(width, height, 1, mipLevels);
}
