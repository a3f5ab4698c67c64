/*
 * Turns an image file into a DecodedImage by way of the imaging component. readWicImage opens the
 * decoder and frame 0, readWicFrameInfo settles the size, the DXGI format and any conversion
 * before pixels are read, and then decodeFirstWicFrame or decodeAllWicFrames allocates the image
 * and fills its slices. Both paths end in copyInto, either directly or through a format converter.
 * They share one cached factory, handed out by acquireWicFactory. Failures travel back as
 * HRESULTs, and readWicImage clears an image that was only partly filled.
 */
#include "engine/WicReader.h"

#include "engine/DecodedImageFormat.h"
#include "platform/D3D11Ref.h"

namespace {

// Stays null until a creation succeeds. Callers here borrow the pointer and do not release it.
IWICImagingFactory* wicFactory = nullptr;
// Recorded together with the factory, so that later calls can report the version without creating
// anything.
bool wicFactoryIsVersion2 = false;

// The slice must fit the 32-bit arguments of a pixel copy.
HRESULT checkCopySize(const ImageSlice& slice) {
  // A cast to UINT would drop the high bits of a larger value. 16384 x 16384 pixels at 16 bytes
  // each have a row pitch of 262144, which fits, but a slice of 4294967296 bytes, one more than
  // the limit, so the copy is refused.
  if (slice.rowPitch > 0xFFFFFFFFu || slice.sliceSize > 0xFFFFFFFFu)
    return kHresultArithmeticOverflow;
  return S_OK;
}

HRESULT copyInto(IWICBitmapSource* source, const ImageSlice& slice) {
  const HRESULT size = checkCopySize(slice);
  if (FAILED(size)) return size;
  // The null rectangle asks for the whole source.
  return source->CopyPixels(nullptr, static_cast<UINT>(slice.rowPitch),
                            static_cast<UINT>(slice.sliceSize), slice.pixels);
}

// Converts source to the pixel format and copies it into the slice.
HRESULT convertInto(IWICImagingFactory* factory, IWICBitmapSource* source,
                    REFWICPixelFormatGUID sourceFormat, REFWICPixelFormatGUID format,
                    std::uint32_t readFlags, const ImageSlice& slice) {
  D3D11Ref<IWICFormatConverter> converter;
  HRESULT result = factory->CreateFormatConverter(converter.put());
  if (FAILED(result)) return result;
  BOOL possible = FALSE;
  result = converter->CanConvert(sourceFormat, format, &possible);
  // A failed query and a refused pair of formats both end as E_UNEXPECTED; the query's own code is
  // not passed on.
  if (FAILED(result) || !possible) return E_UNEXPECTED;
  result = converter->Initialize(source, format, ditherFromFlags(readFlags), nullptr, 0.0,
                                 WICBitmapPaletteTypeCustom);
  if (FAILED(result)) return result;
  // The converter is itself a bitmap source that converts while CopyPixels pulls from it, so it
  // has to live until the copy is done.
  return copyInto(converter.get(), slice);
}

// Copies source into the slice directly when it has the pixel format, else through a converter.
HRESULT copyOrConvert(IWICImagingFactory* factory, IWICBitmapSource* source,
                      REFWICPixelFormatGUID format, std::uint32_t readFlags,
                      const ImageSlice& slice) {
  WICPixelFormatGUID sourceFormat;
  // The format is asked of the source itself because the source may be a scaler, whose output
  // format need not be taken for that of the frame behind it.
  const HRESULT result = source->GetPixelFormat(&sourceFormat);
  if (FAILED(result)) return result;
  if (sourceFormat == format) return copyInto(source, slice);
  return convertInto(factory, source, sourceFormat, format, readFlags, slice);
}

// The container's colour-space metadata: true when the frame is marked sRGB.
HRESULT readSrgbMark(IWICBitmapDecoder* decoder, IWICBitmapFrameDecode* frame, bool& srgb) {
  srgb = false;
  GUID container;
  HRESULT result = decoder->GetContainerFormat(&container);
  if (FAILED(result)) return result;
  D3D11Ref<IWICMetadataQueryReader> reader;
  result = frame->GetMetadataQueryReader(reader.put());
  // A frame that cannot carry metadata counts as unmarked, not as a failure.
  if (result == WINCODEC_ERR_UNSUPPORTEDOPERATION) return S_OK;
  if (FAILED(result)) return result;
  // Zeroed means VT_EMPTY, so the PropVariantClear below has nothing to free when the query fails.
  PROPVARIANT value{};
  if (container == GUID_ContainerFormatPng) {
    // For PNG the presence of a one-byte value is the mark; which rendering intent it holds makes
    // no difference.
    if (SUCCEEDED(reader->GetMetadataByName(u"/sRGB/RenderingIntent", &value)))
      srgb = value.vt == VT_UI1;
  } else if (SUCCEEDED(reader->GetMetadataByName(u"System.Image.ColorSpace", &value))) {
    // uiVal is a member of a union, so it means something only once vt has confirmed the type.
    srgb = value.vt == VT_UI2 && value.uiVal == 1;
  }
  PropVariantClear(&value);
  return S_OK;
}

}  // namespace

IWICImagingFactory* acquireWicFactory(bool& isVersion2) {
  if (wicFactory) {
    isVersion2 = wicFactoryIsVersion2;
    return wicFactory;
  }
  void* created = nullptr;
  // The older factory is tried only after this one fails. IWICImagingFactory2 derives from
  // IWICImagingFactory, so either result can be kept in the same pointer.
  if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory2, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IWICImagingFactory2, &created))) {
    wicFactoryIsVersion2 = true;
  } else {
    wicFactoryIsVersion2 = false;
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory1, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory, &created)))
      created = nullptr;
  }
  wicFactory = static_cast<IWICImagingFactory*>(created);
  isVersion2 = wicFactoryIsVersion2;
  return wicFactory;
}

HRESULT readWicFrameInfo(std::uint32_t readFlags, bool isVersion2, IWICBitmapDecoder* decoder,
                         IWICBitmapFrameDecode* frame, ImageInfo& info,
                         WICPixelFormatGUID& conversion, const WicMetadataCallback& metadata) {
  if (!decoder || !frame) return E_POINTER;
  info = {};
  info.depth = 1;
  info.mipLevels = 1;
  info.dimension = kImageDimension2D;
  UINT width = 0, height = 0;
  HRESULT result = frame->GetSize(&width, &height);
  if (FAILED(result)) return result;
  info.width = width;
  info.height = height;
  info.arraySize = 1;
  // Without the flag arraySize stays 1, however many frames the file holds.
  if (readFlags & kWicAllFrames) {
    UINT frames = 0;
    result = decoder->GetFrameCount(&frames);
    if (FAILED(result)) return result;
    info.arraySize = frames;
  }
  WICPixelFormatGUID pixelFormat;
  result = frame->GetPixelFormat(&pixelFormat);
  if (FAILED(result)) return result;
  // This also sets conversion, which the caller must hand on to decodeFirstWicFrame together with
  // info.
  info.format = chooseDxgiForWic(pixelFormat, readFlags, isVersion2, conversion);
  if (info.format == 0) return kHresultNotSupported;
  // Runs after the format is chosen and changes only info.format; the conversion picked above
  // stays as it is.
  if (!(readFlags & kWicIgnoreSrgb)) {
    bool srgb = false;
    result = readSrgbMark(decoder, frame, srgb);
    if (FAILED(result)) return result;
    if (srgb) info.format = toSrgbFormat(info.format);
  }
  // The callback runs once the format is accepted and before readWicImage has pixels decoded. A
  // frame without a reader skips it and the call still succeeds.
  if (metadata) {
    D3D11Ref<IWICMetadataQueryReader> reader;
    if (SUCCEEDED(frame->GetMetadataQueryReader(reader.put()))) metadata(reader.get());
  }
  return S_OK;
}

HRESULT decodeFirstWicFrame(std::uint32_t readFlags, const ImageInfo& info,
                            REFWICPixelFormatGUID conversion, IWICBitmapFrameDecode* frame,
                            DecodedImage& image) {
  if (!frame) return E_POINTER;
  HRESULT result = image.allocate2D(info.format, info.width, info.height, 1, 1, kPitchDefault);
  if (FAILED(result)) return result;
  const ImageSlice* slice = image.getSlice(0, 0, 0);
  if (!slice) return E_POINTER;
  bool isVersion2 = false;
  IWICImagingFactory* factory = acquireWicFactory(isVersion2);
  if (!factory) return E_NOINTERFACE;
  // GUID_NULL means the frame's own pixel format already matches info.format, so its bytes can be
  // copied unchanged.
  if (conversion == GUID_NULL) return copyInto(frame, *slice);
  WICPixelFormatGUID frameFormat;
  result = frame->GetPixelFormat(&frameFormat);
  if (FAILED(result)) return result;
  return convertInto(factory, frame, frameFormat, conversion, readFlags, *slice);
}

HRESULT decodeAllWicFrames(std::uint32_t readFlags, const ImageInfo& info,
                           IWICBitmapDecoder* decoder, DecodedImage& image) {
  if (!decoder) return E_POINTER;
  bool isVersion2 = false;
  IWICImagingFactory* factory = acquireWicFactory(isVersion2);
  if (!factory) return E_NOINTERFACE;
  HRESULT result = image.allocate2D(info.format, info.width, info.height, info.arraySize, 1,
                                    kPitchDefault);
  if (FAILED(result)) return result;
  WICPixelFormatGUID twin;
  // Frames of one file may differ in pixel format, so the target is derived from the image's
  // format and compared with each frame in turn, instead of using the conversion chosen for frame
  // 0.
  if (!wicGuidForDxgi(info.format, twin, false, isVersion2)) return E_FAIL;
  for (std::uint64_t i = 0; i < info.arraySize; ++i) {
    const ImageSlice* slice = image.getSlice(0, i, 0);
    if (!slice) return E_POINTER;
    D3D11Ref<IWICBitmapFrameDecode> frame;
    result = decoder->GetFrame(static_cast<UINT>(i), frame.put());
    if (FAILED(result)) return result;
    UINT width = 0, height = 0;
    result = frame->GetSize(&width, &height);
    if (FAILED(result)) return result;
    // The array has one size for its items, taken from frame 0. With a 64 x 64 first frame, a 32 x
    // 32 second one goes through the scaler and comes out as 64 x 64.
    if (width == info.width && height == info.height) {
      result = copyOrConvert(factory, frame.get(), twin, readFlags, *slice);
    } else {
      D3D11Ref<IWICBitmapScaler> scaler;
      result = factory->CreateBitmapScaler(scaler.put());
      if (SUCCEEDED(result))
        result = scaler->Initialize(frame.get(), static_cast<UINT>(info.width),
                                    static_cast<UINT>(info.height),
                                    interpolationFromFlags(readFlags));
      if (SUCCEEDED(result)) result = copyOrConvert(factory, scaler.get(), twin, readFlags, *slice);
    }
    if (FAILED(result)) return result;
  }
  return S_OK;
}

HRESULT readWicImage(const WCHAR* path, std::uint32_t readFlags, ImageInfo* info,
                     DecodedImage& image, const WicMetadataCallback& metadata) {
  if (!path) return E_INVALIDARG;
  bool isVersion2 = false;
  IWICImagingFactory* factory = acquireWicFactory(isVersion2);
  if (!factory) return E_NOINTERFACE;
  // Comes after the path and factory checks, so those two failures leave the caller's image as it
  // was.
  image.clear();
  D3D11Ref<IWICBitmapDecoder> decoder;
  HRESULT result = factory->CreateDecoderFromFilename(path, nullptr, GENERIC_READ,
                                                      WICDecodeMetadataCacheOnDemand,
                                                      decoder.put());
  if (FAILED(result)) return result;
  D3D11Ref<IWICBitmapFrameDecode> frame;
  result = decoder->GetFrame(0, frame.put());
  if (FAILED(result)) return result;
  ImageInfo decoded;
  WICPixelFormatGUID conversion;
  result = readWicFrameInfo(readFlags, isVersion2, decoder.get(), frame.get(), decoded,
                            conversion, metadata);
  if (FAILED(result)) return result;
  // A file with a single frame takes the first-frame path even when kWicAllFrames is set.
  if (decoded.arraySize > 1 && (readFlags & kWicAllFrames))
    result = decodeAllWicFrames(readFlags, decoded, decoder.get(), image);
  else
    result = decodeFirstWicFrame(readFlags, decoded, conversion, frame.get(), image);
  if (FAILED(result)) {
    image.clear();
    return result;
  }
  // Written on success only, and from the finished image, not from the values read beforehand.
  if (info) *info = image.info();
  return S_OK;
}
