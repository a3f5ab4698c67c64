/*
 * Creates swap chains for this layer's own devices and ends the GetParent chain. Factories are
 * stateless, so separate ones are interchangeable.
 */
#include "platform/D3D11Device.h"
#include "platform/DxgiDevice.h"
#include "platform/DxgiSwapChain.h"

namespace {

class DxgiFactory final : public RefCounted<IDXGIFactory> {
public:
  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDXGIObject || riid == IID_IDXGIFactory) {
      AddRef();
      *object = static_cast<IDXGIFactory*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // Nothing lies above the factory, so every request fails with the output cleared.
  HRESULT GetParent(REFIID, void** parent) override {
    if (parent) *parent = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT CreateSwapChain(IUnknown* device, DXGI_SWAP_CHAIN_DESC* desc, IDXGISwapChain** swapChain) override {
    if (swapChain) *swapChain = nullptr;
    if (!device || !desc || !swapChain) return DXGI_ERROR_INVALID_CALL;
    D3D11Device* ours = nullptr;
    // Asking for a private identifier proves that the device is this layer's class; any other
    // implementation is refused as an invalid call.
    if (FAILED(device->QueryInterface(IID_HalvaneD3D11Device, reinterpret_cast<void**>(&ours)))) return DXGI_ERROR_INVALID_CALL;
    const HRESULT hr = DxgiSwapChain::create(*ours, *desc, swapChain);
    // Balances the reference taken by the query, whether or not creation succeeded.
    ours->Release();
    return hr;
  }
};

}  // namespace

HRESULT dxgiCreateFactory(REFIID riid, void** factory) {
  if (!factory) return E_POINTER;
  auto* object = new DxgiFactory();
  const HRESULT hr = object->QueryInterface(riid, factory);
  object->Release();
  return hr;
}
