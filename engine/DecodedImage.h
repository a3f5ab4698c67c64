#pragma once
// The in-memory result of image decoding: one description, one 16-byte aligned block holding
// every mip level, array item and depth slice back to back, and one slice view per 2D slice.
//
// Slice order: 1D and 2D images (cube faces are array items) item by item, each item's mip chain
// in order; 3D images level by level, each level's depth slices in order, the depth halving per
// level. Width and height halve per level, never below 1.

#include "engine/ImageInfo.h"
#include "engine/ImageSlice.h"
#include "platform/WinTypes.h"

#include <cstdint>
#include <memory>

class DecodedImage {
public:
  DecodedImage() = default;
  ~DecodedImage() { clear(); }
  DecodedImage(const DecodedImage&) = delete;
  DecodedImage& operator=(const DecodedImage&) = delete;

  // Makes the image for the description. A refused description leaves the image as it was;
  // past the checks the image is cleared and ends complete or empty.
  HRESULT allocate(const ImageInfo& info, std::uint32_t pitchFlags);
  HRESULT allocate2D(std::uint32_t format, std::uint64_t width, std::uint64_t height,
                     std::uint64_t arraySize, std::uint64_t mipLevels, std::uint32_t pitchFlags);
  void clear();

  // The slice of one mip level of one array item (1D, 2D) or one depth slice of one level (3D);
  // null when there is none.
  const ImageSlice* getSlice(std::uint64_t mip, std::uint64_t item, std::uint64_t slice) const;

  const ImageInfo& info() const { return info_; }
  std::uint64_t sliceCount() const { return sliceCount_; }
  std::uint64_t totalBytes() const { return totalBytes_; }
  std::uint8_t* pixels() const { return pixels_.get(); }
  const ImageSlice* slices() const { return slices_.get(); }
  bool empty() const { return !pixels_; }

private:
  struct AlignedFree {
    void operator()(std::uint8_t* block) const;
  };

  HRESULT allocateSettled(const ImageInfo& settled, std::uint32_t pitchFlags);

  std::uint64_t sliceCount_ = 0;
  std::uint64_t totalBytes_ = 0;
  ImageInfo info_;
  std::unique_ptr<ImageSlice[]> slices_;
  std::unique_ptr<std::uint8_t, AlignedFree> pixels_;
};

// Lays slices over a block in the order above. False when the slices do not fit in the array or
// the block, or the description has a zero array size, mip count or depth or another dimension.
bool fillImageSlices(std::uint8_t* block, std::uint64_t blockSize, const ImageInfo& info,
                     std::uint32_t pitchFlags, ImageSlice* slices, std::uint64_t sliceCount);
