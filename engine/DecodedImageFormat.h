#pragma once
// Per-format arithmetic shared by the image readers: bits per pixel, row pitch and slice size,
// stored row counts, planar and sRGB tests, and the mip-count rules. Formats are DXGI numbers.

#include <cstdint>

// The pitch rule for rows of non-block, non-packed formats (flag bits).
enum PitchFlags : std::uint32_t {
  kPitchDefault = 0,
  kPitchDword = 0x1,
  kPitch16 = 0x2,
  kPitch32 = 0x4,
  kPitch64 = 0x8,
  kPitch4096 = 0x200,
  kPitchSource24Bit = 0x10000,
  kPitchSource16Bit = 0x20000,
  kPitchSource8Bit = 0x40000,
};

struct RowSliceSize {
  std::uint64_t rowPitch = 0;
  std::uint64_t sliceSize = 0;
};

// Bits per pixel; 0 for a format outside the known list.
std::uint32_t dxgiFormatBits(std::uint32_t format);

// Row pitch and slice size of a width x height slice; false when a size overflows.
bool dxgiRowSliceSize(std::uint32_t format, std::uint64_t width, std::uint64_t height,
                      std::uint32_t pitchFlags, RowSliceSize& size);

// The number of rows a slice of the given height stores (block rows, planar rows).
std::uint64_t dxgiRowCount(std::uint32_t format, std::uint64_t height);

bool isBlockCompressed(std::uint32_t format);
bool hasPlanarLayout(std::uint32_t format);
// The palette formats (AI44, IA44, P8, A8P8), which no texture takes.
bool isPaletteFormat(std::uint32_t format);
std::uint32_t toSrgbFormat(std::uint32_t format);

// Full chain length: one level per halving until every size is 1.
std::uint64_t fullMipChain(std::uint64_t width, std::uint64_t height, std::uint64_t depth);

// 0 becomes the full chain; a count above the chain is refused (false).
bool validateMipCount2D(std::uint64_t width, std::uint64_t height, std::uint64_t& mipLevels);
bool validateMipCount3D(std::uint64_t width, std::uint64_t height, std::uint64_t depth,
                        std::uint64_t& mipLevels);
