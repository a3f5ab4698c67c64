// The PNG decoder: the file is read whole when the decoder is made; its one frame decodes the
// rows on demand, straight into the caller's buffer when the whole frame is asked for.

#include "platform/WicFile.h"
#include "platform/WicObjects.h"
#include "platform/WicPngImage.h"

#include <cstring>
#include <memory>
#include <new>
#include <string_view>

namespace {

constexpr HRESULT WINCODEC_ERR_FRAMEMISSING = static_cast<HRESULT>(0x88982F62u);

// Holds one file's bytes and the facts read from its header. createWicPngDecoder fills it, then
// the decoder, its frames and their metadata readers share it as const. Whichever of them is
// released last frees it, so a frame stays usable after its decoder is gone.
struct PngFile {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::size_t size = 0;
  PngFrameInfo info;
};

// Answers one query from the header facts, without reading the file again.
class PngMetadataReader final : public RefCounted<IWICMetadataQueryReader> {
public:
  explicit PngMetadataReader(std::shared_ptr<const PngFile> file) : file_(std::move(file)) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    return answerWicQuery(this, iid, object, {IID_IWICMetadataQueryReader});
  }

  HRESULT GetMetadataByName(LPCWSTR name, PROPVARIANT* value) override {
    if (!name || !value) return E_INVALIDARG;
    // Zeroed before the lookup, so a caller who gets WINCODEC_ERR_PROPERTYNOTFOUND still holds an
    // empty PROPVARIANT that can be cleared.
    std::memset(value, 0, sizeof *value);
    // The name must match exactly, case included, and a file without an sRGB chunk counts as not
    // having the property.
    if (std::u16string_view(name) == u"/sRGB/RenderingIntent" && file_->info.hasSrgb) {
      value->vt = VT_UI1;
      value->bVal = file_->info.srgbIntent;
      return S_OK;
    }
    return WINCODEC_ERR_PROPERTYNOTFOUND;
  }

private:
  std::shared_ptr<const PngFile> file_;
};

// WicPaletteSource is a second base beside the COM interface: readWicSourcePixels finds it by
// dynamic_cast to get at the palette.
class PngFrame final : public RefCounted<IWICBitmapFrameDecode>, public WicPaletteSource {
public:
  explicit PngFrame(std::shared_ptr<const PngFile> file) : file_(std::move(file)) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    return answerWicQuery(static_cast<IWICBitmapFrameDecode*>(this), iid, object,
                          {IID_IWICBitmapSource, IID_IWICBitmapFrameDecode});
  }

  HRESULT GetSize(UINT* width, UINT* height) override {
    if (!width || !height) return E_INVALIDARG;
    *width = info().width;
    *height = info().height;
    return S_OK;
  }

  HRESULT GetPixelFormat(WICPixelFormatGUID* format) override {
    if (!format) return E_INVALIDARG;
    *format = info().format;
    return S_OK;
  }

  // Takes one of two routes: a direct decode into the caller's buffer, or a copy out of the
  // decoded image that decodeOnce keeps. area is used only once checkCopyRequest has succeeded.
  HRESULT CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) override {
    WICRect area;
    HRESULT result = checkCopyRequest(info().width, info().height, info().bitsPerPixel, rect,
                                      stride, bufferSize, buffer, area);
    if (FAILED(result)) return result;
    const bool whole = area.X == 0 && area.Y == 0 && static_cast<UINT>(area.Width) == info().width &&
                       static_cast<UINT>(area.Height) == info().height;
    // Once a decoded copy exists, even a whole-frame request is served from it, which saves
    // decompressing the file again. Before that, a whole-frame request keeps nothing, so repeating
    // it decodes again.
    if (whole && !decoded_)
      return decodePngPixels(file_->bytes.get(), file_->size, info(), buffer, stride);
    result = decodeOnce();
    if (FAILED(result)) return result;
    // Source rows start at area.Y and destination rows at 0. With area.Y = 5, the third output row
    // (y = 2) comes from image row 7. The horizontal offset is left to copyRowBits, because a
    // pixel may be smaller than a byte.
    for (INT y = 0; y < area.Height; ++y)
      copyRowBits(decoded_.get() + std::size_t{rowBytes_} * static_cast<std::size_t>(area.Y + y),
                  area, info().bitsPerPixel, buffer + std::size_t{stride} * static_cast<std::size_t>(y));
    return S_OK;
  }

  HRESULT GetMetadataQueryReader(IWICMetadataQueryReader** reader) override {
    if (!reader) return E_INVALIDARG;
    *reader = new (std::nothrow) PngMetadataReader(file_);
    return *reader ? S_OK : E_OUTOFMEMORY;
  }

  // The pointer leads into the shared PngFile, so it is valid only while something still holds
  // that file. Formats without a palette give null.
  const WicPaletteEntries* paletteEntries() const override {
    return isIndexedWicFormat(info().format) ? &info().palette : nullptr;
  }

private:
  const PngFrameInfo& info() const { return file_->info; }

  // Keeps a decoded copy for requests of part of the frame.
  HRESULT decodeOnce() {
    if (decoded_) return S_OK;
    // Sets rowBytes_, which CopyPixels later uses to find rows in decoded_, so the two belong
    // together.
    if (!wicRowBytes(info().bitsPerPixel, info().width, rowBytes_))
      return WINCODEC_ERR_VALUEOUTOFRANGE;
    std::unique_ptr<std::uint8_t[]> pixels(
        new (std::nothrow) std::uint8_t[std::size_t{rowBytes_} * info().height]);
    if (!pixels) return E_OUTOFMEMORY;
    const HRESULT result =
        decodePngPixels(file_->bytes.get(), file_->size, info(), pixels.get(), rowBytes_);
    if (FAILED(result)) return result;
    // Stored only after a full decode. A failure leaves decoded_ null, so no half-filled image is
    // served and the next request tries again.
    decoded_ = std::move(pixels);
    return S_OK;
  }

  std::shared_ptr<const PngFile> file_;
  std::unique_ptr<std::uint8_t[]> decoded_;
  UINT rowBytes_ = 0;
};

class PngDecoder final : public RefCounted<IWICBitmapDecoder> {
public:
  explicit PngDecoder(std::shared_ptr<const PngFile> file) : file_(std::move(file)) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    return answerWicQuery(this, iid, object, {IID_IWICBitmapDecoder});
  }

  HRESULT GetContainerFormat(GUID* format) override {
    if (!format) return E_INVALIDARG;
    *format = GUID_ContainerFormatPng;
    return S_OK;
  }

  HRESULT GetFrameCount(UINT* count) override {
    if (!count) return E_INVALIDARG;
    *count = 1;
    return S_OK;
  }

  HRESULT GetFrame(UINT index, IWICBitmapFrameDecode** frame) override {
    if (!frame) return E_INVALIDARG;
    *frame = nullptr;
    // *frame is already null here, so a wrong index never leaves the caller with a stale pointer.
    if (index != 0) return WINCODEC_ERR_FRAMEMISSING;
    *frame = new (std::nothrow) PngFrame(file_);
    return *frame ? S_OK : E_OUTOFMEMORY;
  }

private:
  std::shared_ptr<const PngFile> file_;
};

}  // namespace

// Reads and checks everything up to the image data before making the decoder. A malformed header
// therefore fails here, while damage in the pixel data shows up only in CopyPixels.
HRESULT createWicPngDecoder(LPCWSTR fileName, IWICBitmapDecoder** decoder) {
  if (!decoder) return E_INVALIDARG;
  *decoder = nullptr;
  if (!fileName) return E_INVALIDARG;
  WicFile source;
  HRESULT result = source.open(fileName);
  if (FAILED(result)) return result;
  auto file = std::make_shared<PngFile>();
  file->size = static_cast<std::size_t>(source.size());
  // An empty file still gets a one-byte block; it is then turned away by the signature check,
  // which needs 8 bytes.
  file->bytes.reset(new (std::nothrow) std::uint8_t[file->size ? file->size : 1]);
  if (!file->bytes) return E_OUTOFMEMORY;
  std::uint64_t got = 0;
  result = source.read(file->bytes.get(), file->size, got);
  if (FAILED(result)) return result;
  // Only the bytes actually read count from here on, so a short read never exposes the unfilled
  // end of the block.
  file->size = static_cast<std::size_t>(got);
  // A file that is not a PNG gets a different code from a damaged PNG, for which readPngFrameInfo
  // reports WINCODEC_ERR_BADIMAGE.
  if (!hasPngSignature(file->bytes.get(), file->size)) return WINCODEC_ERR_COMPONENTNOTFOUND;
  result = readPngFrameInfo(file->bytes.get(), file->size, file->info);
  if (FAILED(result)) return result;
  *decoder = new (std::nothrow) PngDecoder(std::move(file));
  return *decoder ? S_OK : E_OUTOFMEMORY;
}
