/*
 * Declares the COM-style surface through which callers turn an image file into pixels. A thread
 * starts COM, creates a factory, and asks it for a decoder, whose frames are bitmap sources.
 * Converters and scalers are bitmap sources as well and take another source in Initialize, so they
 * can be chained, with CopyPixels on the last one delivering the result. Failures travel as
 * HRESULTs and new objects through output pointers.
 */
#pragma once
// The imaging component: the factory, decoders, frames, format converters, bitmap scalers and
// metadata readers the image loader uses, with the COM creation and start-up calls. PNG files are
// decoded with libpng; every frame reports the pixel format a native decoder would.
//
// GUID values are this layer's own; only their identity matters.

#include "platform/Com.h"
#include "platform/Win32Files.h"
#include "platform/WinTypes.h"

// COM start-up, creation and property values.

constexpr DWORD COINIT_MULTITHREADED = 0x0;
// The multithreaded mode is simply the absence of this bit, so the bit alone tells the two modes
// apart.
constexpr DWORD COINIT_APARTMENTTHREADED = 0x2;
// CoCreateInstance requires this bit in its context and ignores the others.
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;

// These codes have the top bit set, so the cast to the signed HRESULT makes them negative, which
// is what FAILED tests.
constexpr HRESULT CO_E_NOTINITIALIZED = static_cast<HRESULT>(0x800401F0u);
constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);

// Returned when a converter that already has a source is initialized again.
constexpr HRESULT WINCODEC_ERR_WRONGSTATE = static_cast<HRESULT>(0x88982F04u);
// Returned for images wider or higher than 0x7FFFFFFF, which the signed fields of WICRect cannot
// describe.
constexpr HRESULT WINCODEC_ERR_VALUEOUTOFRANGE = static_cast<HRESULT>(0x88982F05u);
// Returned by a converter's size, format and pixel methods until Initialize has succeeded.
constexpr HRESULT WINCODEC_ERR_NOTINITIALIZED = static_cast<HRESULT>(0x88982F0Cu);
constexpr HRESULT WINCODEC_ERR_PROPERTYNOTFOUND = static_cast<HRESULT>(0x88982F40u);
constexpr HRESULT WINCODEC_ERR_COMPONENTNOTFOUND = static_cast<HRESULT>(0x88982F50u);
constexpr HRESULT WINCODEC_ERR_BADIMAGE = static_cast<HRESULT>(0x88982F60u);
// Returned by the converter's Initialize when CanConvert says no.
constexpr HRESULT WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT = static_cast<HRESULT>(0x88982F80u);
constexpr HRESULT WINCODEC_ERR_UNSUPPORTEDOPERATION = static_cast<HRESULT>(0x88982F81u);
// Returned when the buffer cannot hold the requested rows at the given stride.
constexpr HRESULT WINCODEC_ERR_INSUFFICIENTBUFFER = static_cast<HRESULT>(0x88982F8Cu);

// Starts COM on the calling thread: S_OK the first time, S_FALSE when already started in the
// same mode, RPC_E_CHANGED_MODE in the other mode. Creation needs it on the calling thread.
HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
// Undoes one call that returned S_OK or S_FALSE. A call that returned RPC_E_CHANGED_MODE was not
// counted and must not be paired with this, or it would undo someone else's start.
void CoUninitialize();
// Sets *object to null before the other checks, so it stays null when creation is refused. outer
// has to be null, as aggregation is not supported. On success the caller owns one reference.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, LPVOID* object);

using VARTYPE = WORD;
// The tag says which union member of PROPVARIANT holds the value: bVal for VT_UI1, uiVal for
// VT_UI2.
enum VARENUM : VARTYPE { VT_EMPTY = 0, VT_UI1 = 17, VT_UI2 = 18 };

// Read vt before touching the union, whose members share the same storage.
struct PROPVARIANT {
  VARTYPE vt;
  WORD wReserved1;
  WORD wReserved2;
  WORD wReserved3;
  union {
    BYTE bVal;
    WORD uiVal;
    ULONGLONG uhVal;
  };
};

// Resets a value to VT_EMPTY, and gives E_INVALIDARG for null.
HRESULT PropVariantClear(PROPVARIANT* value);

// Identities.

constexpr GUID halvaneWicGuid(WORD kind, BYTE index) {
  // kind separates the families (1 classes, 2 interfaces, 3 containers, 4 pixel formats) and index
  // numbers the members within one. Index 3 of kind 2 and index 3 of kind 4 thus stay distinct,
  // but a pair used twice would make two identities equal.
  return {0x48574943, 0x4C56, kind, {0x8A, 0x11, 0x57, 0x49, 0x43, 0x00, 0x00, index}};
}

inline constexpr GUID GUID_NULL = {};
inline constexpr CLSID CLSID_WICImagingFactory1 = halvaneWicGuid(1, 1);
// Creating through this class yields a factory that answers to both factory interfaces. The first
// class yields one that answers only to IID_IWICImagingFactory.
inline constexpr CLSID CLSID_WICImagingFactory2 = halvaneWicGuid(1, 2);
inline constexpr IID IID_IWICImagingFactory = halvaneWicGuid(2, 1);
inline constexpr IID IID_IWICImagingFactory2 = halvaneWicGuid(2, 2);
inline constexpr IID IID_IWICBitmapSource = halvaneWicGuid(2, 3);
inline constexpr IID IID_IWICBitmapFrameDecode = halvaneWicGuid(2, 4);
inline constexpr IID IID_IWICBitmapDecoder = halvaneWicGuid(2, 5);
inline constexpr IID IID_IWICFormatConverter = halvaneWicGuid(2, 6);
inline constexpr IID IID_IWICBitmapScaler = halvaneWicGuid(2, 7);
inline constexpr IID IID_IWICMetadataQueryReader = halvaneWicGuid(2, 8);
inline constexpr GUID GUID_ContainerFormatPng = halvaneWicGuid(3, 1);

using WICPixelFormatGUID = GUID;
using REFWICPixelFormatGUID = const GUID&;

// The name is pasted onto the prefix, so the entry (8bppGray, 8) defines
// GUID_WICPixelFormat8bppGray as halvaneWicGuid(4, 8). Indexes must stay unique, since layouts are
// looked up by comparing these values.
#define HALVANE_WIC_PIXEL_FORMAT(name, index) \
  inline constexpr WICPixelFormatGUID GUID_WICPixelFormat##name = halvaneWicGuid(4, index);
// Having an identity here does not make a format convertible. That takes an entry in kLayouts:
// 32bppCMYK has none, so CanConvert answers FALSE for it.
HALVANE_WIC_PIXEL_FORMAT(DontCare, 0)
HALVANE_WIC_PIXEL_FORMAT(1bppIndexed, 1)
HALVANE_WIC_PIXEL_FORMAT(2bppIndexed, 2)
HALVANE_WIC_PIXEL_FORMAT(4bppIndexed, 3)
HALVANE_WIC_PIXEL_FORMAT(8bppIndexed, 4)
HALVANE_WIC_PIXEL_FORMAT(BlackWhite, 5)
HALVANE_WIC_PIXEL_FORMAT(2bppGray, 6)
HALVANE_WIC_PIXEL_FORMAT(4bppGray, 7)
HALVANE_WIC_PIXEL_FORMAT(8bppGray, 8)
HALVANE_WIC_PIXEL_FORMAT(8bppAlpha, 9)
HALVANE_WIC_PIXEL_FORMAT(16bppBGR555, 10)
HALVANE_WIC_PIXEL_FORMAT(16bppBGR565, 11)
HALVANE_WIC_PIXEL_FORMAT(16bppBGRA5551, 12)
HALVANE_WIC_PIXEL_FORMAT(16bppGray, 13)
HALVANE_WIC_PIXEL_FORMAT(16bppGrayFixedPoint, 14)
HALVANE_WIC_PIXEL_FORMAT(16bppGrayHalf, 15)
HALVANE_WIC_PIXEL_FORMAT(24bppBGR, 16)
HALVANE_WIC_PIXEL_FORMAT(24bppRGB, 17)
HALVANE_WIC_PIXEL_FORMAT(32bppBGR, 18)
HALVANE_WIC_PIXEL_FORMAT(32bppBGRA, 19)
HALVANE_WIC_PIXEL_FORMAT(32bppPBGRA, 20)
HALVANE_WIC_PIXEL_FORMAT(32bppRGB, 21)
HALVANE_WIC_PIXEL_FORMAT(32bppRGBA, 22)
HALVANE_WIC_PIXEL_FORMAT(32bppPRGBA, 23)
HALVANE_WIC_PIXEL_FORMAT(32bppGrayFloat, 24)
HALVANE_WIC_PIXEL_FORMAT(32bppGrayFixedPoint, 25)
HALVANE_WIC_PIXEL_FORMAT(32bppBGR101010, 26)
HALVANE_WIC_PIXEL_FORMAT(32bppRGBA1010102, 27)
HALVANE_WIC_PIXEL_FORMAT(32bppRGBA1010102XR, 28)
HALVANE_WIC_PIXEL_FORMAT(32bppRGBE, 29)
HALVANE_WIC_PIXEL_FORMAT(32bppCMYK, 30)
HALVANE_WIC_PIXEL_FORMAT(40bppCMYKAlpha, 31)
HALVANE_WIC_PIXEL_FORMAT(48bppRGB, 32)
HALVANE_WIC_PIXEL_FORMAT(48bppBGR, 33)
HALVANE_WIC_PIXEL_FORMAT(48bppRGBFixedPoint, 34)
HALVANE_WIC_PIXEL_FORMAT(48bppBGRFixedPoint, 35)
HALVANE_WIC_PIXEL_FORMAT(48bppRGBHalf, 36)
HALVANE_WIC_PIXEL_FORMAT(64bppRGBA, 37)
HALVANE_WIC_PIXEL_FORMAT(64bppBGRA, 38)
HALVANE_WIC_PIXEL_FORMAT(64bppPRGBA, 39)
HALVANE_WIC_PIXEL_FORMAT(64bppPBGRA, 40)
HALVANE_WIC_PIXEL_FORMAT(64bppRGB, 41)
HALVANE_WIC_PIXEL_FORMAT(64bppRGBAFixedPoint, 42)
HALVANE_WIC_PIXEL_FORMAT(64bppBGRAFixedPoint, 43)
HALVANE_WIC_PIXEL_FORMAT(64bppRGBFixedPoint, 44)
HALVANE_WIC_PIXEL_FORMAT(64bppRGBHalf, 45)
HALVANE_WIC_PIXEL_FORMAT(64bppRGBAHalf, 46)
HALVANE_WIC_PIXEL_FORMAT(64bppPRGBAHalf, 47)
HALVANE_WIC_PIXEL_FORMAT(64bppCMYK, 48)
HALVANE_WIC_PIXEL_FORMAT(80bppCMYKAlpha, 49)
HALVANE_WIC_PIXEL_FORMAT(96bppRGBFixedPoint, 50)
HALVANE_WIC_PIXEL_FORMAT(96bppRGBFloat, 51)
HALVANE_WIC_PIXEL_FORMAT(128bppRGBAFloat, 52)
HALVANE_WIC_PIXEL_FORMAT(128bppPRGBAFloat, 53)
HALVANE_WIC_PIXEL_FORMAT(128bppRGBFloat, 54)
HALVANE_WIC_PIXEL_FORMAT(128bppRGBAFixedPoint, 55)
HALVANE_WIC_PIXEL_FORMAT(128bppRGBFixedPoint, 56)
#undef HALVANE_WIC_PIXEL_FORMAT

// Options.

enum WICDecodeOptions : DWORD {
  // The factory ignores this option, so both values give the same decoder.
  WICDecodeMetadataCacheOnDemand = 0,
  WICDecodeMetadataCacheOnLoad = 1,
};

// The format converter accepts a dither type but does not use it. Channels are rounded one pixel
// at a time.
enum WICBitmapDitherType : DWORD {
  WICBitmapDitherTypeNone = 0,
  WICBitmapDitherTypeOrdered4x4 = 1,
  WICBitmapDitherTypeErrorDiffusion = 8,
};

enum WICBitmapPaletteType : DWORD { WICBitmapPaletteTypeCustom = 0 };

enum WICBitmapInterpolationMode : DWORD {
  WICBitmapInterpolationModeNearestNeighbor = 0,
  WICBitmapInterpolationModeLinear = 1,
  WICBitmapInterpolationModeCubic = 2,
  WICBitmapInterpolationModeFant = 3,
};

// The fields are signed, so a request can be negative and has to be checked. Width and Height must
// be positive; an empty rectangle is refused with E_INVALIDARG rather than treated as nothing to
// do.
struct WICRect {
  INT X;
  INT Y;
  INT Width;
  INT Height;
};

// Interfaces.

struct IWICPalette;

struct IWICMetadataQueryReader : IUnknown {
  virtual HRESULT GetMetadataByName(LPCWSTR name, PROPVARIANT* value) = 0;
};

// The common base of frames, converters and scalers, which lets each of them serve as the source
// of another.
struct IWICBitmapSource : IUnknown {
  virtual HRESULT GetSize(UINT* width, UINT* height) = 0;
  virtual HRESULT GetPixelFormat(WICPixelFormatGUID* format) = 0;
  // Copies the rectangle (the whole image when null) as rows stride bytes apart.
  virtual HRESULT CopyPixels(const WICRect* rect, UINT stride, UINT bufferSize, BYTE* buffer) = 0;
};

struct IWICBitmapFrameDecode : IWICBitmapSource {
  virtual HRESULT GetMetadataQueryReader(IWICMetadataQueryReader** reader) = 0;
};

struct IWICBitmapDecoder : IUnknown {
  virtual HRESULT GetContainerFormat(GUID* format) = 0;
  virtual HRESULT GetFrameCount(UINT* count) = 0;
  virtual HRESULT GetFrame(UINT index, IWICBitmapFrameDecode** frame) = 0;
};

struct IWICFormatConverter : IWICBitmapSource {
  // Call it once, before asking for size, format or pixels. The converter takes its own reference
  // to source, so the caller may release its own afterwards. Dither, palette, threshold and
  // palette type have no effect.
  virtual HRESULT Initialize(IWICBitmapSource* source, REFWICPixelFormatGUID format,
                             WICBitmapDitherType dither, IWICPalette* palette,
                             double alphaThresholdPercent, WICBitmapPaletteType paletteType) = 0;
  // An impossible conversion still returns S_OK; the answer is in canConvert alone.
  virtual HRESULT CanConvert(REFWICPixelFormatGUID from, REFWICPixelFormatGUID to,
                             BOOL* canConvert) = 0;
};

struct IWICBitmapScaler : IWICBitmapSource {
  virtual HRESULT Initialize(IWICBitmapSource* source, UINT width, UINT height,
                             WICBitmapInterpolationMode mode) = 0;
};

struct IWICImagingFactory : IUnknown {
  // vendor and options are ignored, while access must include GENERIC_READ.
  virtual HRESULT CreateDecoderFromFilename(LPCWSTR fileName, const GUID* vendor, DWORD access,
                                            WICDecodeOptions options,
                                            IWICBitmapDecoder** decoder) = 0;
  // The caller owns the new converter, which is unusable until its Initialize succeeds.
  virtual HRESULT CreateFormatConverter(IWICFormatConverter** converter) = 0;
  virtual HRESULT CreateBitmapScaler(IWICBitmapScaler** scaler) = 0;
};

// Adds no methods. It derives from the first interface so that one object pointer can answer for
// both, as answerWicQuery needs.
struct IWICImagingFactory2 : IWICImagingFactory {};
