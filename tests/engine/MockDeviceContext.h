/*
 * Implements ID3D11DeviceContext with gmock methods for binding state, clearing, drawing, mapping
 * and copying, and with fixed answers for the general COM calls. A test passes the object wherever
 * a context pointer is wanted and sets its expectations on the mocked methods. Nothing is
 * executed, so a call has no effect beyond what the test's own actions do.
 */
#pragma once
// A device context that records the calls made on it, for checking what the Context binds and
// draws without a device.

#include "platform/D3D11.h"

#include <gmock/gmock.h>

// A pure virtual method added to ID3D11DeviceContext in platform/D3D11.h makes this class abstract
// until it is overridden here too.
class MockDeviceContext : public ID3D11DeviceContext {
public:
  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++refs; }
  // Reaching zero deletes nothing, so the mock can live on the stack and its owner ends its life.
  // The count is unsigned and wraps if released below zero.
  ULONG Release() override { return --refs; }
  // Callers get a null device and therefore hold no reference to release.
  void GetDevice(ID3D11Device** device) override { *device = nullptr; }
  HRESULT GetPrivateData(REFGUID, UINT*, void*) override { return DXGI_ERROR_NOT_FOUND; }
  // The data is dropped although the call succeeds, so GetPrivateData still finds nothing
  // afterwards.
  HRESULT SetPrivateData(REFGUID, UINT, const void*) override { return S_OK; }

  MOCK_METHOD(void, IASetInputLayout, (ID3D11InputLayout*), (override));
  // Arrays arrive as bare pointers that may be valid only during the call. Their contents have to
  // be checked by a matcher or an action at that moment, not from a pointer kept for later.
  MOCK_METHOD(void, IASetVertexBuffers, (UINT, UINT, ID3D11Buffer* const*, const UINT*, const UINT*), (override));
  MOCK_METHOD(void, IASetIndexBuffer, (ID3D11Buffer*, DXGI_FORMAT, UINT), (override));
  MOCK_METHOD(void, IASetPrimitiveTopology, (D3D11_PRIMITIVE_TOPOLOGY), (override));
  MOCK_METHOD(void, VSSetShader, (ID3D11VertexShader*, ID3D11ClassInstance* const*, UINT), (override));
  MOCK_METHOD(void, HSSetShader, (ID3D11HullShader*, ID3D11ClassInstance* const*, UINT), (override));
  MOCK_METHOD(void, DSSetShader, (ID3D11DomainShader*, ID3D11ClassInstance* const*, UINT), (override));
  MOCK_METHOD(void, GSSetShader, (ID3D11GeometryShader*, ID3D11ClassInstance* const*, UINT), (override));
  MOCK_METHOD(void, PSSetShader, (ID3D11PixelShader*, ID3D11ClassInstance* const*, UINT), (override));
  MOCK_METHOD(void, VSSetConstantBuffers, (UINT, UINT, ID3D11Buffer* const*), (override));
  MOCK_METHOD(void, HSSetConstantBuffers, (UINT, UINT, ID3D11Buffer* const*), (override));
  MOCK_METHOD(void, DSSetConstantBuffers, (UINT, UINT, ID3D11Buffer* const*), (override));
  MOCK_METHOD(void, GSSetConstantBuffers, (UINT, UINT, ID3D11Buffer* const*), (override));
  MOCK_METHOD(void, PSSetConstantBuffers, (UINT, UINT, ID3D11Buffer* const*), (override));
  MOCK_METHOD(void, VSSetShaderResources, (UINT, UINT, ID3D11ShaderResourceView* const*), (override));
  MOCK_METHOD(void, HSSetShaderResources, (UINT, UINT, ID3D11ShaderResourceView* const*), (override));
  MOCK_METHOD(void, DSSetShaderResources, (UINT, UINT, ID3D11ShaderResourceView* const*), (override));
  MOCK_METHOD(void, GSSetShaderResources, (UINT, UINT, ID3D11ShaderResourceView* const*), (override));
  MOCK_METHOD(void, PSSetShaderResources, (UINT, UINT, ID3D11ShaderResourceView* const*), (override));
  MOCK_METHOD(void, VSSetSamplers, (UINT, UINT, ID3D11SamplerState* const*), (override));
  MOCK_METHOD(void, HSSetSamplers, (UINT, UINT, ID3D11SamplerState* const*), (override));
  MOCK_METHOD(void, DSSetSamplers, (UINT, UINT, ID3D11SamplerState* const*), (override));
  MOCK_METHOD(void, GSSetSamplers, (UINT, UINT, ID3D11SamplerState* const*), (override));
  MOCK_METHOD(void, PSSetSamplers, (UINT, UINT, ID3D11SamplerState* const*), (override));
  MOCK_METHOD(void, RSSetState, (ID3D11RasterizerState*), (override));
  MOCK_METHOD(void, RSSetViewports, (UINT, const D3D11_VIEWPORT*), (override));
  MOCK_METHOD(void, OMSetRenderTargets, (UINT, ID3D11RenderTargetView* const*, ID3D11DepthStencilView*), (override));
  MOCK_METHOD(void, OMSetBlendState, (ID3D11BlendState*, const FLOAT*, UINT), (override));
  MOCK_METHOD(void, OMSetDepthStencilState, (ID3D11DepthStencilState*, UINT), (override));
  MOCK_METHOD(void, ClearRenderTargetView, (ID3D11RenderTargetView*, const FLOAT*), (override));
  MOCK_METHOD(void, ClearDepthStencilView, (ID3D11DepthStencilView*, UINT, FLOAT, UINT8), (override));
  MOCK_METHOD(void, Draw, (UINT, UINT), (override));
  MOCK_METHOD(void, DrawIndexed, (UINT, UINT, INT), (override));
  MOCK_METHOD(void, DrawInstanced, (UINT, UINT, UINT, UINT), (override));
  MOCK_METHOD(void, DrawIndexedInstanced, (UINT, UINT, UINT, INT, UINT), (override));
  // Without an action gmock returns 0, which is S_OK, and leaves the mapped structure untouched. A
  // test whose code writes through the mapping must supply an action that fills in pData.
  MOCK_METHOD(HRESULT, Map, (ID3D11Resource*, UINT, D3D11_MAP, UINT, D3D11_MAPPED_SUBRESOURCE*), (override));
  MOCK_METHOD(void, Unmap, (ID3D11Resource*, UINT), (override));
  MOCK_METHOD(void, CopyResource, (ID3D11Resource*, ID3D11Resource*), (override));
  // Only the call is recorded; there is no bound state here that it could reset.
  MOCK_METHOD(void, ClearState, (), (override));
  MOCK_METHOD(void, Flush, (), (override));

  // Starts at 1, the reference a newly created COM object has. It is public, so a test can compare
  // it to find unbalanced AddRef and Release calls.
  ULONG refs = 1;
};
