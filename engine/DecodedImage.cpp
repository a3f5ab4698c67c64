/*
 * Allocates decoded images and lays their slice views over one aligned pixel block. Both ways in
 * end in allocateSettled, which works out the storage, takes the slice array and then the block,
 * and has fillImageSlices place the views. That walk and the index arithmetic in getSlice encode
 * the same slice order, so a change to one needs the same change in the other. The views hold raw
 * pointers into the block and stay valid only until the next clear.
 */
#include "engine/DecodedImage.h"

#include "engine/DecodedImageFormat.h"

#include <algorithm>
#include <new>

namespace {

// Used by both the aligned new in allocateSettled and the matching delete in AlignedFree; the two
// must name the same alignment.
constexpr std::align_val_t kBlockAlignment{16};

std::uint64_t halve(std::uint64_t size) { return std::max<std::uint64_t>(1, size / 2); }

// Writes one slice view and moves the cursor past it; false when it does not fit.
bool placeSlice(std::uint8_t* block, std::uint64_t blockSize, std::uint64_t& offset,
                std::uint32_t format, std::uint64_t w, std::uint64_t h, std::uint32_t pitchFlags,
                ImageSlice* slices, std::uint64_t sliceCount, std::uint64_t& index) {
  RowSliceSize size;
  if (index >= sliceCount || !dxgiRowSliceSize(format, w, h, pitchFlags, size)) return false;
  // Comparing with the room left instead of adding first cannot wrap, and the first test keeps the
  // subtraction from going below zero. With 100 bytes and offset 64, 36 are left, so a 48-byte
  // slice is refused.
  if (offset > blockSize || size.sliceSize > blockSize - offset) return false;
  slices[index++] = {w, h, format, size.rowPitch, size.sliceSize, block + offset};
  offset += size.sliceSize;
  return true;
}

}  // namespace

void DecodedImage::AlignedFree::operator()(std::uint8_t* block) const {
  ::operator delete(block, kBlockAlignment);
}

bool fillImageSlices(std::uint8_t* block, std::uint64_t blockSize, const ImageInfo& info,
                     std::uint32_t pitchFlags, ImageSlice* slices, std::uint64_t sliceCount) {
  if (!block || !slices || info.arraySize == 0 || info.mipLevels == 0 || info.depth == 0)
    return false;
  std::uint64_t offset = 0;
  std::uint64_t index = 0;
  if (info.dimension == kImageDimension1D || info.dimension == kImageDimension2D) {
    // Each item starts again at full size, so its whole mip chain comes before the next item.
    for (std::uint64_t item = 0; item < info.arraySize; ++item) {
      std::uint64_t w = info.width;
      std::uint64_t h = info.height;
      for (std::uint64_t level = 0; level < info.mipLevels; ++level) {
        if (!placeSlice(block, blockSize, offset, info.format, w, h, pitchFlags, slices,
                        sliceCount, index))
          return false;
        w = halve(w);
        h = halve(h);
      }
    }
    return true;
  }
  if (info.dimension == kImageDimension3D) {
    std::uint64_t w = info.width;
    std::uint64_t h = info.height;
    std::uint64_t d = info.depth;
    for (std::uint64_t level = 0; level < info.mipLevels; ++level) {
      // Depth halves along with width and height: depth 4 with 3 levels places 4 + 2 + 1 = 7
      // slices.
      for (std::uint64_t slice = 0; slice < d; ++slice) {
        if (!placeSlice(block, blockSize, offset, info.format, w, h, pitchFlags, slices,
                        sliceCount, index))
          return false;
      }
      w = halve(w);
      h = halve(h);
      d = halve(d);
    }
    return true;
  }
  return false;
}

HRESULT DecodedImage::allocate(const ImageInfo& info, std::uint32_t pitchFlags) {
  // Validation writes to a local copy, so a refusal leaves this image untouched, and passing the
  // image's own info() survives the clear that follows.
  ImageInfo settled;
  const HRESULT valid = validateImageInfo(info, settled);
  if (FAILED(valid)) return valid;
  return allocateSettled(settled, pitchFlags);
}

HRESULT DecodedImage::allocate2D(std::uint32_t format, std::uint64_t width, std::uint64_t height,
                                 std::uint64_t arraySize, std::uint64_t mipLevels,
                                 std::uint32_t pitchFlags) {
  ImageInfo info;
  info.width = width;
  info.height = height;
  info.depth = 1;
  info.arraySize = arraySize;
  info.mipLevels = mipLevels;
  info.format = format;
  info.dimension = kImageDimension2D;
  return allocate(info, pitchFlags);
}

HRESULT DecodedImage::allocateSettled(const ImageInfo& settled, std::uint32_t pitchFlags) {
  clear();
  ImageStorage storage;
  if (!settled.computeStorage(pitchFlags, storage)) return kHresultArithmeticOverflow;
  info_ = settled;
  // The counts stay 0 until both allocations have succeeded, and each failure below clears again,
  // so no half-built image remains.
  slices_.reset(new (std::nothrow) ImageSlice[storage.sliceCount]());
  if (!slices_) {
    clear();
    return E_OUTOFMEMORY;
  }
  pixels_.reset(static_cast<std::uint8_t*>(
      ::operator new(storage.totalBytes, kBlockAlignment, std::nothrow)));
  if (!pixels_) {
    clear();
    return E_OUTOFMEMORY;
  }
  sliceCount_ = storage.sliceCount;
  totalBytes_ = storage.totalBytes;
  // The walk needs the same pitch flags as computeStorage, or the slices could outgrow the block
  // sized from them.
  if (!fillImageSlices(pixels_.get(), totalBytes_, info_, pitchFlags, slices_.get(),
                       sliceCount_)) {
    clear();
    return E_FAIL;
  }
  return S_OK;
}

void DecodedImage::clear() {
  pixels_.reset();
  slices_.reset();
  sliceCount_ = 0;
  totalBytes_ = 0;
  info_ = {};
}

const ImageSlice* DecodedImage::getSlice(std::uint64_t mip, std::uint64_t item,
                                         std::uint64_t slice) const {
  if (!slices_ || mip >= info_.mipLevels) return nullptr;
  std::uint64_t index = 0;
  if (info_.dimension == kImageDimension1D || info_.dimension == kImageDimension2D) {
    if (slice != 0 || item >= info_.arraySize) return nullptr;
    // With 3 mip levels, mip 1 of item 2 is slice 1 + 2 * 3 = 7.
    index = mip + item * info_.mipLevels;
  } else if (info_.dimension == kImageDimension3D) {
    if (item != 0) return nullptr;
    // Skips the slices of all larger levels. For depth 4, mip 1, slice 1, the loop adds 4 and
    // leaves d at 2, giving index 5; slice 2 would be refused.
    std::uint64_t d = info_.depth;
    for (std::uint64_t level = 0; level < mip; ++level) {
      index += d;
      d = halve(d);
    }
    if (slice >= d) return nullptr;
    index += slice;
  } else {
    return nullptr;
  }
  return index < sliceCount_ ? &slices_[index] : nullptr;
}
