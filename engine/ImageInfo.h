#pragma once
// The description of a decoded image: size, array and mip layout, flags and DXGI format.

#include "platform/WinTypes.h"

#include <cstdint>

enum ImageDimension : std::uint32_t {
  kImageDimension1D = 2,
  kImageDimension2D = 3,  // cube maps included
  kImageDimension3D = 4,
};

// Bit of `ImageInfo::miscFlags` marking a cube map.
constexpr std::uint32_t kImageMiscTextureCube = 0x4;
// Value of `ImageInfo::miscFlags2` marking premultiplied alpha.
constexpr std::uint32_t kImageAlphaPremultiplied = 2;

// Largest sizes a texture can have; larger descriptions are refused before any size arithmetic.
constexpr std::uint64_t kImageMaxWidth = 16384;
constexpr std::uint64_t kImageMaxDepth = 2048;
constexpr std::uint64_t kImageMaxArraySize = 2048;

struct ImageStorage {
  std::uint64_t sliceCount = 0;
  std::uint64_t totalBytes = 0;
};

struct ImageInfo {
  std::uint64_t width = 0;
  std::uint64_t height = 0;
  std::uint64_t depth = 0;
  std::uint64_t arraySize = 0;
  std::uint64_t mipLevels = 0;
  std::uint32_t miscFlags = 0;
  std::uint32_t miscFlags2 = 0;
  std::uint32_t format = 0;
  std::uint32_t dimension = 0;

  bool isCube() const { return (miscFlags & kImageMiscTextureCube) != 0; }

  // Slice count and total byte size of the pixel block under the pitch rule; 0 slices and 0 bytes
  // for a dimension other than 1D, 2D and 3D. False when a size overflows.
  bool computeStorage(std::uint32_t pitchFlags, ImageStorage& storage) const;
};

// Checks a description the way an allocation does (format, dimension, sizes, mip count) and gives
// it with the mip count settled. HRESULT: E_INVALIDARG for bad sizes or mip counts,
// 0x80070032 for an unsupported format or dimension.
HRESULT validateImageInfo(const ImageInfo& info, ImageInfo& settled);

// The format tests shared by every allocation: E_INVALIDARG for 0 or above 190, 0x80070032 for the
// palette formats and formats without a known size.
HRESULT validateImageFormat(std::uint32_t format);

constexpr HRESULT kHresultNotSupported = static_cast<HRESULT>(0x80070032u);   // ERROR_NOT_SUPPORTED
constexpr HRESULT kHresultInvalidData = static_cast<HRESULT>(0x8007000Du);    // ERROR_INVALID_DATA
constexpr HRESULT kHresultFileTooLarge = static_cast<HRESULT>(0x800700DFu);   // ERROR_FILE_TOO_LARGE
constexpr HRESULT kHresultArithmeticOverflow = static_cast<HRESULT>(0x80070216u);
