// Resizing through 16-bit RGBA with a separable filter: nearest neighbour, linear, cubic
// (Catmull-Rom) or fant (area average). The result keeps the source's pixel format when this
// layer can write it, else it is 64bppRGBA.

#include "platform/WicObjects.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace {

// Resizes an image in two passes, first along rows and then along columns. Initialize only records
// the source, size, mode and output format; the pixels are read and scaled on each CopyPixels
// call. filterTaps works out, for each output position on an axis, a run of neighbouring source
// samples and their weights. Rows are unpacked to 16-bit RGBA and filtered across into floats, and
// only the requested output rows are then filtered down, clamped, packed and copied. Until
// Initialize succeeds, the size, format and pixel calls report that the object is not initialised.
struct Tap {
  std::size_t first = 0;
  std::vector<float> weights;
};

// The weight is 1 at distance 0 and 0 at distances 1 and 2, so an unscaled image keeps its
// samples. Between 1 and 2 it is negative, -0.0625 at 1.5, so sums can leave the channel range and
// need clampChannel.
float cubicWeight(float t) {
  t = std::fabs(t);
  if (t < 1.0f) return 1.5f * t * t * t - 2.5f * t * t + 1.0f;
  if (t < 2.0f) return -0.5f * t * t * t + 2.5f * t * t - 4.0f * t + 2.0f;
  return 0.0f;
}

// Weights of the source samples for each destination sample along one axis.
std::vector<Tap> filterTaps(UINT sourceSize, UINT destSize, WICBitmapInterpolationMode mode) {
  std::vector<Tap> taps(destSize);
  const float scale = static_cast<float>(sourceSize) / static_cast<float>(destSize);
  // When shrinking, the filter is stretched by the scale so that it covers the source samples
  // between two output positions; when enlarging it keeps its natural width.
  const float widen = std::max(1.0f, scale);
  for (UINT d = 0; d < destSize; ++d) {
    Tap& tap = taps[d];
    // The middle of the output sample in source coordinates: from 4 samples to 2, the centres are
    // 1.0 and 3.0.
    const float centre = (static_cast<float>(d) + 0.5f) * scale;
    if (mode == WICBitmapInterpolationModeNearestNeighbor) {
      tap.first = std::min<std::size_t>(static_cast<std::size_t>(centre), sourceSize - 1);
      tap.weights = {1.0f};
      continue;
    }
    const float radius = mode == WICBitmapInterpolationModeCubic ? 2.0f * widen
                         : mode == WICBitmapInterpolationModeFant ? 0.5f * std::max(1.0f, scale)
                                                                   : widen;
    // The run is cut off at the image edges. The weights lost there are made up for by the
    // division by the total below.
    const long low = std::max(0L, static_cast<long>(std::floor(centre - radius)));
    const long high = std::min(static_cast<long>(sourceSize) - 1,
                               static_cast<long>(std::ceil(centre + radius)));
    tap.first = static_cast<std::size_t>(low);
    float total = 0.0f;
    for (long s = low; s <= high; ++s) {
      const float sampleCentre = static_cast<float>(s) + 0.5f;
      float w = 0.0f;
      if (mode == WICBitmapInterpolationModeCubic) {
        w = cubicWeight((sampleCentre - centre) / widen);
      } else if (mode == WICBitmapInterpolationModeFant) {
        // The length shared by the source sample and the output sample's window. From 4 samples to
        // 2, the first window is 0 to 2, so samples 0, 1 and 2 get 1, 1 and 0, which become 0.5,
        // 0.5 and 0.
        const float overlap = std::min(sampleCentre + 0.5f, centre + radius) -
                              std::max(sampleCentre - 0.5f, centre - radius);
        w = std::max(0.0f, overlap);
      } else {
        w = std::max(0.0f, 1.0f - std::fabs(sampleCentre - centre) / widen);
      }
      tap.weights.push_back(w);
      total += w;
    }
    // Falls back to the nearest sample, as there is nothing to divide by.
    if (total <= 0.0f) {
      tap.first = std::min<std::size_t>(static_cast<std::size_t>(centre), sourceSize - 1);
      tap.weights = {1.0f};
      continue;
    }
    // Weights that add up to 1 keep an even colour unchanged, also at the edges.
    for (float& w : tap.weights) w /= total;
  }
  return taps;
}

// Rounds to the nearest integer and then limits it: -3.2 gives 0 and 65535.6 gives 65535.
std::uint16_t clampChannel(float value) {
  return static_cast<std::uint16_t>(std::clamp(std::lround(value), 0L, 65535L));
}

class BitmapScaler final : public RefCounted<IWICBitmapScaler> {
public:
  ~BitmapScaler() override { safeRelease(source_); }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    return answerWicQuery(this, iid, object, {IID_IWICBitmapSource, IID_IWICBitmapScaler});
  }

  HRESULT Initialize(IWICBitmapSource* source, UINT width, UINT height,
                     WICBitmapInterpolationMode mode) override {
    // Sizes must also fit the signed fields of a WICRect.
    if (!source || width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu)
      return E_INVALIDARG;
    // source_ doubles as the initialised flag. It is set only after the checks have passed, so a
    // failed call leaves the object ready for another try, while a second successful one is
    // impossible.
    if (source_) return WINCODEC_ERR_WRONGSTATE;
    WICPixelFormatGUID format;
    const HRESULT result = source->GetPixelFormat(&format);
    if (FAILED(result)) return result;
    const WicPixelLayout* layout = findWicPixelLayout(format);
    if (!layout) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    // A format that can be read but not written is delivered as 64bppRGBA instead.
    target_ = layout->pack ? layout : findWicPixelLayout(GUID_WICPixelFormat64bppRGBA);
    width_ = width;
    height_ = height;
    mode_ = mode;
    source_ = source;
    // The scaler holds its own reference until the destructor releases it, since the source is
    // read again in later CopyPixels calls.
    source_->AddRef();
    return S_OK;
  }

  HRESULT GetSize(UINT* width, UINT* height) override {
    if (!width || !height) return E_INVALIDARG;
    if (!source_) return WINCODEC_ERR_NOTINITIALIZED;
    *width = width_;
    *height = height_;
    return S_OK;
  }

  HRESULT GetPixelFormat(WICPixelFormatGUID* format) override {
    if (!format) return E_INVALIDARG;
    if (!source_) return WINCODEC_ERR_NOTINITIALIZED;
    *format = *target_->format;
    return S_OK;
  }

  HRESULT CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) override {
    if (!source_) return WINCODEC_ERR_NOTINITIALIZED;
    WICRect area;
    HRESULT result = checkCopyRequest(width_, height_, target_->bitsPerPixel, rect, stride,
                                      bufferSize, buffer, area);
    if (FAILED(result)) return result;
    WicSourcePixels source;
    result = readWicSourcePixels(source_, source);
    if (FAILED(result)) return result;
    // The scaling buffers are vectors, and their allocation failure must leave a COM method as an
    // HRESULT, not as an exception.
    try {
      scale(source, area, stride, buffer);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    return S_OK;
  }

private:
  void scale(const WicSourcePixels& source, const WICRect& area, UINT stride, BYTE* buffer) const {
    const std::vector<Tap> across = filterTaps(source.width, width_, mode_);
    const std::vector<Tap> down = filterTaps(source.height, height_, mode_);
    // Source rows filtered horizontally, one per source row.
    std::vector<std::uint16_t> sourceRow(std::size_t{source.width} * 4);
    // One row per source row, already at the output width. The floats start at zero, which the
    // summing loop relies on, and stay unrounded and unclamped until the second pass.
    std::vector<float> narrowed(std::size_t{source.height} * width_ * 4);
    for (UINT y = 0; y < source.height; ++y) {
      source.layout->unpack(source.pixels.get() + std::size_t{source.rowBytes} * y, source.width,
                            source.palette, sourceRow.data());
      float* out = narrowed.data() + std::size_t{y} * width_ * 4;
      for (UINT x = 0; x < width_; ++x)
        for (std::size_t k = 0; k < across[x].weights.size(); ++k)
          for (int c = 0; c < 4; ++c)
            out[4 * x + c] += across[x].weights[k] * sourceRow[4 * (across[x].first + k) + c];
    }
    UINT rowBytes = 0;
    wicRowBytes(target_->bitsPerPixel, width_, rowBytes);
    std::vector<std::uint16_t> rgba(std::size_t{width_} * 4);
    std::vector<std::uint8_t> packed(rowBytes);
    for (INT row = 0; row < area.Height; ++row) {
      // Rows of the rectangle are offset by its top edge, so a partial copy gives the same pixels
      // as the matching part of a full one.
      const Tap& tap = down[static_cast<std::size_t>(area.Y + row)];
      for (std::size_t i = 0; i < rgba.size(); ++i) {
        float value = 0.0f;
        for (std::size_t k = 0; k < tap.weights.size(); ++k)
          value += tap.weights[k] * narrowed[(tap.first + k) * width_ * 4 + i];
        rgba[i] = clampChannel(value);
      }
      // The whole output row is packed first; copyRowBits then takes the rectangle's columns from
      // it.
      target_->pack(rgba.data(), width_, packed.data());
      copyRowBits(packed.data(), area, target_->bitsPerPixel,
                  buffer + std::size_t{stride} * static_cast<std::size_t>(row));
    }
  }

  IWICBitmapSource* source_ = nullptr;
  // The layout chosen in Initialize, either the source's own or 64bppRGBA; null until then.
  const WicPixelLayout* target_ = nullptr;
  UINT width_ = 0;
  UINT height_ = 0;
  WICBitmapInterpolationMode mode_ = WICBitmapInterpolationModeFant;
};

}  // namespace

// Gives null instead of throwing when memory runs out. The object cannot be used until Initialize
// has succeeded.
IWICBitmapScaler* newWicBitmapScaler() { return new (std::nothrow) BitmapScaler(); }
