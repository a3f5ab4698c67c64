#include "platform/D3D11.h"

HRESULT D3D11CreateDevice(IDXGIAdapter*, D3D_DRIVER_TYPE, HMODULE, UINT, const D3D_FEATURE_LEVEL*, UINT, UINT,
                          ID3D11Device** device, D3D_FEATURE_LEVEL* featureLevel,
                          ID3D11DeviceContext** immediateContext) {
  if (device) *device = nullptr;
  if (immediateContext) *immediateContext = nullptr;
  if (featureLevel) *featureLevel = D3D_FEATURE_LEVEL_11_0;
  return E_NOTIMPL;
}
