/*
 * Describes the OpenGL driver as a DXGI adapter. It holds no state besides its reference count, so
 * each request can create a fresh object.
 */
#include "platform/DxgiDevice.h"

namespace {

class DxgiAdapter final : public RefCounted<IDXGIAdapter> {
public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDXGIObject || riid == IID_IDXGIAdapter) {
      AddRef();
      *object = static_cast<IDXGIAdapter*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT GetParent(REFIID riid, void** parent) override { return dxgiCreateFactory(riid, parent); }
  HRESULT GetDesc(DXGI_ADAPTER_DESC* desc) override {
    if (!desc) return E_INVALIDARG;
    *desc = {};
    const char name[] = "OpenGL 4.5 core";
    // Widens the ASCII name one character at a time; the terminator comes from the zeroed
    // structure.
    for (std::size_t i = 0; i + 1 < sizeof name; ++i) desc->Description[i] = static_cast<WCHAR>(name[i]);
    return S_OK;
  }
};

}  // namespace

HRESULT dxgiCreateAdapter(REFIID riid, void** adapter) {
  if (!adapter) return E_POINTER;
  auto* object = new DxgiAdapter();
  const HRESULT hr = object->QueryInterface(riid, adapter);
  // Drops the creation reference: after a successful query the caller's remains, after a failed
  // one the object is destroyed.
  object->Release();
  return hr;
}
