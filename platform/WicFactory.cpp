// The imaging factory and the COM calls that reach it.

#include "platform/WicObjects.h"

#include <cstring>
#include <new>

namespace {

// Each thread has its own record. starts counts the CoInitializeEx calls that succeeded and are
// not yet undone, and mode has a meaning only while starts is above zero.
struct ComThreadState {
  int starts = 0;
  DWORD mode = 0;
};

thread_local ComThreadState comState;

class ImagingFactory final : public RefCounted<IWICImagingFactory2> {
public:
  explicit ImagingFactory(bool version2) : version2_(version2) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    // A factory made through the first class identifier refuses IID_IWICImagingFactory2 although
    // the class derives from that interface, so the class identifier decides what a caller can
    // query.
    if (version2_)
      return answerWicQuery(this, iid, object, {IID_IWICImagingFactory, IID_IWICImagingFactory2});
    return answerWicQuery(this, iid, object, {IID_IWICImagingFactory});
  }

  HRESULT CreateDecoderFromFilename(LPCWSTR fileName, const GUID*, DWORD access,
                                    WICDecodeOptions, IWICBitmapDecoder** decoder) override {
    // GENERIC_READ must be among the access bits. The output is cleared when it can be, so a
    // refused caller holds no stale pointer.
    if (!(access & GENERIC_READ)) {
      if (decoder) *decoder = nullptr;
      return E_INVALIDARG;
    }
    return createWicPngDecoder(fileName, decoder);
  }

  HRESULT CreateFormatConverter(IWICFormatConverter** converter) override {
    if (!converter) return E_INVALIDARG;
    *converter = newWicFormatConverter();
    return *converter ? S_OK : E_OUTOFMEMORY;
  }

  HRESULT CreateBitmapScaler(IWICBitmapScaler** scaler) override {
    if (!scaler) return E_INVALIDARG;
    *scaler = newWicBitmapScaler();
    return *scaler ? S_OK : E_OUTOFMEMORY;
  }

private:
  bool version2_;
};

}  // namespace

HRESULT CoInitializeEx(LPVOID, DWORD coInit) {
  // Only the apartment bit is compared, so other flags may differ between calls without causing
  // RPC_E_CHANGED_MODE.
  const DWORD mode = coInit & COINIT_APARTMENTTHREADED;
  if (comState.starts > 0 && comState.mode != mode) return RPC_E_CHANGED_MODE;
  comState.mode = mode;
  // The count is tested before it grows. A second call returns S_FALSE but is counted too, so it
  // needs its own CoUninitialize.
  return comState.starts++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
  // A surplus call is ignored, which keeps the count from going negative. Once it reaches zero,
  // the thread may start again in the other mode.
  if (comState.starts > 0) --comState.starts;
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                         LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  if (comState.starts == 0) return CO_E_NOTINITIALIZED;
  const bool version2 = clsid == CLSID_WICImagingFactory2;
  if ((!version2 && clsid != CLSID_WICImagingFactory1) || !(context & CLSCTX_INPROC_SERVER))
    return REGDB_E_CLASSNOTREG;
  auto* factory = new (std::nothrow) ImagingFactory(version2);
  if (!factory) return E_OUTOFMEMORY;
  // The query adds the caller's reference and Release then gives up the one held here, so after a
  // failed query nothing keeps the factory alive.
  const HRESULT result = factory->QueryInterface(iid, object);
  factory->Release();
  return result;
}

HRESULT PropVariantClear(PROPVARIANT* value) {
  if (!value) return E_INVALIDARG;
  // Zeroing also sets vt to VT_EMPTY. The union holds plain numbers only, so there is no memory to
  // free.
  std::memset(value, 0, sizeof *value);
  return S_OK;
}
