/*
 * Checks image descriptions and adds up the pixel block they need. validateImageInfo tests the
 * format, then the shape rules of the dimension, then the size limits, and hands back a copy with
 * its mip count settled. computeStorage walks every mip level of such a description, so it relies
 * on those limits to keep its loops short. Both write their output only on success.
 */
#include "engine/ImageInfo.h"

#include "engine/DecodedImageFormat.h"
#include "engine/DecodedImageMath.h"
#include "engine/DxgiExtraFormat.h"
#include "platform/DxgiFormat.h"

#include <algorithm>

namespace {

// Rounds down but stops at 1, so a 5x1 level is followed by 2x1 and then 1x1.
std::uint64_t halve(std::uint64_t size) { return std::max<std::uint64_t>(1, size / 2); }

bool withinTextureLimits(const ImageInfo& info) {
  return info.width <= kImageMaxWidth && info.height <= kImageMaxWidth &&
         info.depth <= kImageMaxDepth && info.arraySize <= kImageMaxArraySize;
}

}  // namespace

bool ImageInfo::computeStorage(std::uint32_t pitchFlags, ImageStorage& storage) const {
  CheckedSize m;
  std::uint64_t slices = 0;
  std::uint64_t bytes = 0;
  if (dimension == kImageDimension1D || dimension == kImageDimension2D) {
    // Each array item carries its own full mip chain, restarting at full size: 6 items of 3 levels
    // give 18 slices.
    for (std::uint64_t item = 0; item < arraySize && m.ok(); ++item) {
      std::uint64_t w = width;
      std::uint64_t h = height;
      for (std::uint64_t level = 0; level < mipLevels && m.ok(); ++level) {
        RowSliceSize size;
        if (!dxgiRowSliceSize(format, w, h, pitchFlags, size)) return false;
        slices = m.add(slices, 1);
        bytes = m.add(bytes, size.sliceSize);
        w = halve(w);
        h = halve(h);
      }
    }
  } else if (dimension == kImageDimension3D) {
    std::uint64_t w = width;
    std::uint64_t h = height;
    std::uint64_t d = depth;
    for (std::uint64_t level = 0; level < mipLevels && m.ok(); ++level) {
      RowSliceSize size;
      if (!dxgiRowSliceSize(format, w, h, pitchFlags, size)) return false;
      // A volume level holds d slices and d halves along with width and height: depth 4 with 3
      // levels gives 4 + 2 + 1 = 7 slices.
      slices = m.add(slices, d);
      bytes = m.add(bytes, m.mul(size.sliceSize, d));
      w = halve(w);
      h = halve(h);
      d = halve(d);
    }
  }
  if (!m.ok()) return false;
  storage = {slices, bytes};
  return true;
}

HRESULT validateImageFormat(std::uint32_t format) {
  if (format == DXGI_FORMAT_UNKNOWN || format > kLastDxgiFormat) return E_INVALIDARG;
  // These numbers lie within the DXGI range, so they get a different error from the out-of-range
  // ones above.
  if (isPaletteFormat(format) || dxgiFormatBits(format) == 0) return kHresultNotSupported;
  return S_OK;
}

HRESULT validateImageInfo(const ImageInfo& info, ImageInfo& settled) {
  const HRESULT formatResult = validateImageFormat(info.format);
  if (FAILED(formatResult)) return formatResult;
  ImageInfo result = info;
  bool valid = false;
  switch (info.dimension) {
    case kImageDimension1D:
      valid = info.width != 0 && info.height == 1 && info.depth == 1 && info.arraySize != 0 &&
              validateMipCount2D(info.width, 1, result.mipLevels);
      break;
    case kImageDimension2D:
      // arraySize counts cube faces, not cubes: 6 or 12 pass, 8 fails.
      valid = info.width != 0 && info.height != 0 && info.depth == 1 && info.arraySize != 0 &&
              (!info.isCube() || info.arraySize % 6 == 0) &&
              validateMipCount2D(info.width, info.height, result.mipLevels);
      break;
    case kImageDimension3D:
      valid = info.width != 0 && info.height != 0 && info.depth != 0 && info.arraySize == 1 &&
              validateMipCount3D(info.width, info.height, info.depth, result.mipLevels);
      break;
    default:
      return kHresultNotSupported;
  }
  if (!valid || !withinTextureLimits(info)) return E_INVALIDARG;
  settled = result;
  return S_OK;
}
