/*
 * Presents the owning device through DXGI without a lifetime of its own: references taken here
 * count on the owner, and interfaces it does not know are requested there.
 */
#include "platform/DxgiDevice.h"

#include "platform/D3D11.h"

HRESULT DxgiDevice::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDXGIObject || riid == IID_IDXGIDevice) {
    AddRef();
    *object = static_cast<IDXGIDevice*>(this);
    return S_OK;
  }
  return owner_.QueryInterface(riid, object);
}

ULONG DxgiDevice::AddRef() { return owner_.AddRef(); }
ULONG DxgiDevice::Release() { return owner_.Release(); }

HRESULT DxgiDevice::GetParent(REFIID riid, void** parent) { return dxgiCreateAdapter(riid, parent); }

HRESULT DxgiDevice::GetAdapter(IDXGIAdapter** adapter) {
  // The cast fits because IID_IDXGIAdapter makes the query store exactly that pointer type.
  return dxgiCreateAdapter(IID_IDXGIAdapter, reinterpret_cast<void**>(adapter));
}
