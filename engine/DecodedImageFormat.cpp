/*
 * Works out storage sizes and mip counts from DXGI format numbers. dxgiRowSliceSize picks one of
 * several layouts (blocks, two-pixel units, planes or plain rows) and does its arithmetic through
 * one CheckedSize, so a single test at the end catches an overflow in any step. dxgiRowCount
 * repeats the height part of those formulas, and the two must stay in step. The functions keep no
 * state between calls.
 */
#include "engine/DecodedImageFormat.h"

#include "engine/DecodedImageMath.h"

#include <algorithm>
#include <bit>

namespace {

bool inRange(std::uint32_t value, std::uint32_t first, std::uint32_t last) {
  return value >= first && value <= last;
}

// Blocks of 4 x 4 pixels: 8 bytes for BC1 and BC4, 16 for the other block formats.
std::uint64_t blockBytes(std::uint32_t format) {
  // Meaningful only for formats that isBlockCompressed accepts, since everything else also gets
  // 16.
  return (inRange(format, 70, 72) || inRange(format, 79, 81)) ? 8 : 16;
}

// A source-depth flag overrides the format's own size, for rows stored narrower than the format
// they are labelled with. If several are set, the widest wins.
std::uint64_t sourceBits(std::uint32_t format, std::uint32_t pitchFlags) {
  if (pitchFlags & kPitchSource24Bit) return 24;
  if (pitchFlags & kPitchSource16Bit) return 16;
  if (pitchFlags & kPitchSource8Bit) return 8;
  return dxgiFormatBits(format);
}

// The largest requested alignment wins. Each result is a power of two, which alignUp requires.
std::uint64_t pitchAlignment(std::uint32_t pitchFlags) {
  if (pitchFlags & kPitch4096) return 4096;
  if (pitchFlags & kPitch64) return 64;
  if (pitchFlags & kPitch32) return 32;
  if (pitchFlags & kPitch16) return 16;
  if (pitchFlags & kPitchDword) return 4;
  return 1;
}

}  // namespace

// For the formats that store pixels in pairs (68, 69, 107 to 109) this is the size of a two-pixel
// unit, so width times bits is not their row size; dxgiRowSliceSize handles them separately.
std::uint32_t dxgiFormatBits(std::uint32_t f) {
  if (inRange(f, 1, 4)) return 128;
  if (inRange(f, 5, 8)) return 96;
  if (inRange(f, 9, 22) || f == 102 || f == 108 || f == 109) return 64;
  if (inRange(f, 23, 47) || inRange(f, 67, 69) || inRange(f, 87, 93) || f == 100 || f == 101 ||
      f == 107 || f == 116 || f == 117 || f == 189)
    return 32;
  if (f == 104 || f == 105 || inRange(f, 118, 120) || f == 132) return 24;
  if (inRange(f, 48, 59) || f == 85 || f == 86 || f == 114 || f == 115 || f == 130 || f == 131)
    return 16;
  if (f == 103 || f == 106 || f == 110) return 12;
  if (inRange(f, 60, 65) || inRange(f, 73, 78) || inRange(f, 82, 84) || inRange(f, 94, 99) ||
      inRange(f, 111, 113) || f == 190)
    return 8;
  if (inRange(f, 70, 72) || inRange(f, 79, 81)) return 4;
  if (f == 66) return 1;
  return 0;
}

bool isBlockCompressed(std::uint32_t format) {
  return inRange(format, 70, 84) || inRange(format, 94, 99);
}

bool hasPlanarLayout(std::uint32_t f) {
  return inRange(f, 103, 106) || f == 110 || inRange(f, 118, 120) || inRange(f, 130, 132);
}

bool dxgiRowSliceSize(std::uint32_t f, std::uint64_t w, std::uint64_t h, std::uint32_t pitchFlags,
                      RowSliceSize& size) {
  CheckedSize m;
  std::uint64_t pitch = 0;
  std::uint64_t slice = 0;
  // Computed for every format, so a width or height at the 64-bit maximum fails even where the
  // halves go unused.
  const std::uint64_t halfWidth = m.add(w, 1) / 2;
  const std::uint64_t halfHeightUp = m.add(h, 1) / 2;
  if (isBlockCompressed(f)) {
    // Partial blocks count as whole ones, and even an empty side takes one block. A 10 x 5 BC1
    // slice is 3 by 2 blocks: pitch 24, size 48.
    const std::uint64_t across = std::max<std::uint64_t>(1, m.add(w, 3) / 4);
    const std::uint64_t down = std::max<std::uint64_t>(1, m.add(h, 3) / 4);
    pitch = m.mul(across, blockBytes(f));
    slice = m.mul(pitch, down);
  } else if (f == 68 || f == 69 || f == 107) {
    pitch = m.mul(halfWidth, 4);
    slice = m.mul(pitch, h);
  } else if (f == 108 || f == 109) {
    pitch = m.mul(halfWidth, 8);
    slice = m.mul(pitch, h);
  } else if (f == 103 || f == 106) {
    // Full-height rows are followed by half as many again, rounded up. For 5 x 3 the pitch is 6
    // and there are 3 + 2 = 5 rows, 30 bytes in all.
    pitch = m.alignUp(w, 2);
    slice = m.mul(pitch, m.add(h, halfHeightUp));
  } else if (f == 104 || f == 105 || inRange(f, 118, 120)) {
    pitch = m.mul(halfWidth, 4);
    slice = m.mul(pitch, m.add(h, halfHeightUp));
  } else if (f == 110) {
    pitch = m.alignUp(w, 4);
    slice = m.mul(m.mul(pitch, h), 2);
  } else if (f == 130) {
    pitch = m.alignUp(w, 2);
    slice = m.mul(m.mul(pitch, h), 2);
  } else if (f == 131) {
    pitch = w;
    slice = m.mul(w, m.add(h, m.alignUp(h, 2)));
  } else if (f == 132) {
    pitch = w;
    slice = m.mul(w, m.add(h, m.mul(h / 2, 4)));
  } else {
    // Bits are rounded up to bytes before aligning: 3 pixels of 24 bits make 9 bytes, or 12 with
    // kPitchDword. A format of unknown size gives 0 bits and sizes of 0, so a true result does not
    // prove the format is known.
    const std::uint64_t bits = m.mul(w, sourceBits(f, pitchFlags));
    pitch = m.alignUp(m.add(bits, 7) / 8, pitchAlignment(pitchFlags));
    slice = m.mul(pitch, h);
  }
  if (!m.ok()) return false;
  size = {pitch, slice};
  return true;
}

std::uint64_t dxgiRowCount(std::uint32_t f, std::uint64_t h) {
  if (isBlockCompressed(f)) return std::max<std::uint64_t>(1, (h + 3) / 4);
  if (inRange(f, 103, 106) || inRange(f, 118, 120)) return h + (h + 1) / 2;
  if (f == 110 || f == 130) return h * 2;
  if (f == 131) return h + ((h + 1) & ~std::uint64_t{1});
  if (f == 132) return h + (h / 2) * 4;
  return h;
}

// Formats without a pair here, including those already sRGB, come back unchanged.
std::uint32_t toSrgbFormat(std::uint32_t f) {
  switch (f) {
    case 28: return 29;
    case 71: return 72;
    case 74: return 75;
    case 77: return 78;
    case 87: return 91;
    case 88: return 93;
    case 98: return 99;
    default: return f;
  }
}

std::uint64_t fullMipChain(std::uint64_t width, std::uint64_t height, std::uint64_t depth) {
  const std::uint64_t largest = std::max({width, height, depth, std::uint64_t{1}});
  // The bit width equals the number of halvings down to 1, plus one: 5 gives 3 levels (5, 2, 1)
  // and 256 gives 9. The 1 in the maximum makes all-zero sizes count as one level.
  return static_cast<std::uint64_t>(std::bit_width(largest));
}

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
  // A depth of 1 can never be the deciding size, so the 3D rule serves unchanged.
  return validateMipCount3D(width, height, 1, mipLevels);
}
