#pragma once
// Internal pieces shared by the imaging layer's objects.

#include "platform/WicImaging.h"
#include "platform/WicPixelLayout.h"

#include <cstdint>
#include <initializer_list>
#include <memory>

HRESULT createWicPngDecoder(LPCWSTR fileName, IWICBitmapDecoder** decoder);
IWICFormatConverter* newWicFormatConverter();
IWICBitmapScaler* newWicBitmapScaler();

// Sources whose pixels are palette indices hand their palette to converters.
class WicPaletteSource {
public:
  virtual const WicPaletteEntries* paletteEntries() const = 0;

protected:
  ~WicPaletteSource() = default;
};

// QueryInterface for an object whose interfaces form one inheritance chain ending in self.
inline HRESULT answerWicQuery(IUnknown* self, REFIID iid, void** object,
                              std::initializer_list<IID> interfaces) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (iid == IID_IUnknown) {
    *object = self;
  } else {
    for (const IID& known : interfaces)
      if (iid == known) *object = self;
  }
  if (!*object) return E_NOINTERFACE;
  self->AddRef();
  return S_OK;
}

// A whole source in its own pixel format, rows back to back.
struct WicSourcePixels {
  UINT width = 0;
  UINT height = 0;
  WICPixelFormatGUID format = GUID_NULL;
  const WicPixelLayout* layout = nullptr;
  UINT rowBytes = 0;
  const WicPaletteEntries* palette = nullptr;
  std::unique_ptr<std::uint8_t[]> pixels;
};

// Copies a source's whole image; WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT when its layout is unknown.
HRESULT readWicSourcePixels(IWICBitmapSource* source, WicSourcePixels& out);
