// Pixel-format conversion through 16-bit RGBA: any readable layout to any writable one.

#include "platform/WicObjects.h"

#include <new>
#include <vector>

namespace {

class FormatConverter final : public RefCounted<IWICFormatConverter> {
public:
  // source_ is still null here if Initialize never succeeded.
  ~FormatConverter() override { safeRelease(source_); }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    return answerWicQuery(this, iid, object, {IID_IWICBitmapSource, IID_IWICFormatConverter});
  }

  HRESULT CanConvert(REFWICPixelFormatGUID from, REFWICPixelFormatGUID to, BOOL* canConvert) override {
    if (!canConvert) return E_INVALIDARG;
    // Both formats need a known layout. Equal formats pass even without a pack function, because
    // CopyPixels then copies bits unchanged: 8bppIndexed to itself is possible, 24bppRGB to
    // 8bppIndexed is not.
    const WicPixelLayout* source = findWicPixelLayout(from);
    const WicPixelLayout* target = findWicPixelLayout(to);
    *canConvert = source && target && (from == to || target->pack) ? TRUE : FALSE;
    return S_OK;
  }

  HRESULT Initialize(IWICBitmapSource* source, REFWICPixelFormatGUID format, WICBitmapDitherType,
                     IWICPalette*, double, WICBitmapPaletteType) override {
    if (!source) return E_INVALIDARG;
    // A converter is bound to one source for its lifetime. A failed attempt leaves source_ null,
    // so Initialize may be tried again.
    if (source_) return WINCODEC_ERR_WRONGSTATE;
    WICPixelFormatGUID from;
    const HRESULT result = source->GetPixelFormat(&from);
    if (FAILED(result)) return result;
    BOOL possible = FALSE;
    CanConvert(from, format, &possible);
    if (!possible) return WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT;
    // CanConvert has just found this layout, so target_ is not null. The other methods test only
    // source_ and rely on both being set together.
    target_ = findWicPixelLayout(format);
    source_ = source;
    // This reference keeps the source alive until the destructor releases it.
    source_->AddRef();
    return S_OK;
  }

  HRESULT GetSize(UINT* width, UINT* height) override {
    if (!source_) return WINCODEC_ERR_NOTINITIALIZED;
    return source_->GetSize(width, height);
  }

  HRESULT GetPixelFormat(WICPixelFormatGUID* format) override {
    if (!format) return E_INVALIDARG;
    if (!source_) return WINCODEC_ERR_NOTINITIALIZED;
    *format = *target_->format;
    return S_OK;
  }

  HRESULT CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) override {
    if (!source_) return WINCODEC_ERR_NOTINITIALIZED;
    UINT width = 0, height = 0;
    HRESULT result = source_->GetSize(&width, &height);
    if (FAILED(result)) return result;
    WICRect area;
    // The stride and buffer size are checked against the target's pixel size, since target rows
    // are what the caller receives. The rectangle is in source pixels, because conversion keeps
    // the dimensions.
    result = checkCopyRequest(width, height, target_->bitsPerPixel, rect, stride, bufferSize,
                              buffer, area);
    if (FAILED(result)) return result;
    WicSourcePixels source;
    // Each call reads the whole source image, however small the rectangle, so fetching an image in
    // strips repeats that work for every strip.
    result = readWicSourcePixels(source_, source);
    if (FAILED(result)) return result;
    UINT targetRowBytes = 0;
    wicRowBytes(target_->bitsPerPixel, width, targetRowBytes);
    std::vector<std::uint16_t> rgba;
    std::vector<std::uint8_t> packed;
    try {
      // One pair of row buffers serves all rows. Allocation failure becomes an HRESULT because
      // callers of a COM method do not expect an exception.
      rgba.resize(std::size_t{width} * 4);
      packed.resize(targetRowBytes);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
    for (INT y = 0; y < area.Height; ++y) {
      const std::uint8_t* row =
          source.pixels.get() + std::size_t{source.rowBytes} * static_cast<std::size_t>(area.Y + y);
      std::uint8_t* out = buffer + std::size_t{stride} * static_cast<std::size_t>(y);
      // Equal formats skip the 16-bit step. This keeps the bits exact and is the only route for
      // layouts whose pack is null.
      if (source.format == *target_->format) {
        copyRowBits(row, area, target_->bitsPerPixel, out);
        continue;
      }
      // The full row is converted and copyRowBits then cuts out the columns. With X 2, Width 3 and
      // a 24-bit target, bytes 6 to 14 of packed are copied.
      source.layout->unpack(row, width, source.palette, rgba.data());
      target_->pack(rgba.data(), width, packed.data());
      copyRowBits(packed.data(), area, target_->bitsPerPixel, out);
    }
    return S_OK;
  }

private:
  IWICBitmapSource* source_ = nullptr;
  const WicPixelLayout* target_ = nullptr;
};

}  // namespace

// Gives null when memory runs out, which the factory reports as E_OUTOFMEMORY.
IWICFormatConverter* newWicFormatConverter() { return new (std::nothrow) FormatConverter(); }
