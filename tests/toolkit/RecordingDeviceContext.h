#pragma once
// A device context that passes every call on to a real one and records what the lighting
// tests check: each draw with the colour target and pixel views bound at the time, the cleared
// targets and the mapped resources.

#include "platform/D3D11.h"

#include <array>
#include <vector>

class RecordingDeviceContext : public ID3D11DeviceContext {
public:
  struct DrawRecord {
    ID3D11RenderTargetView* target = nullptr;
    std::array<ID3D11ShaderResourceView*, 16> pixelViews{};
  };

  explicit RecordingDeviceContext(ID3D11DeviceContext* real) : next(real) {}

  HRESULT QueryInterface(REFIID riid, void** object) override { return next->QueryInterface(riid, object); }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  void GetDevice(ID3D11Device** device) override { next->GetDevice(device); }
  HRESULT GetPrivateData(REFGUID guid, UINT* size, void* data) override { return next->GetPrivateData(guid, size, data); }
  HRESULT SetPrivateData(REFGUID guid, UINT size, const void* data) override {
    return next->SetPrivateData(guid, size, data);
  }

  void IASetInputLayout(ID3D11InputLayout* layout) override { next->IASetInputLayout(layout); }
  void IASetVertexBuffers(UINT start, UINT count, ID3D11Buffer* const* buffers, const UINT* strides,
                          const UINT* offsets) override {
    next->IASetVertexBuffers(start, count, buffers, strides, offsets);
  }
  void IASetIndexBuffer(ID3D11Buffer* buffer, DXGI_FORMAT format, UINT offset) override {
    next->IASetIndexBuffer(buffer, format, offset);
  }
  void IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY topology) override { next->IASetPrimitiveTopology(topology); }

  void VSSetShader(ID3D11VertexShader* s, ID3D11ClassInstance* const* i, UINT n) override { next->VSSetShader(s, i, n); }
  void HSSetShader(ID3D11HullShader* s, ID3D11ClassInstance* const* i, UINT n) override { next->HSSetShader(s, i, n); }
  void DSSetShader(ID3D11DomainShader* s, ID3D11ClassInstance* const* i, UINT n) override { next->DSSetShader(s, i, n); }
  void GSSetShader(ID3D11GeometryShader* s, ID3D11ClassInstance* const* i, UINT n) override {
    next->GSSetShader(s, i, n);
  }
  void PSSetShader(ID3D11PixelShader* s, ID3D11ClassInstance* const* i, UINT n) override { next->PSSetShader(s, i, n); }

  void VSSetConstantBuffers(UINT s, UINT n, ID3D11Buffer* const* b) override { next->VSSetConstantBuffers(s, n, b); }
  void HSSetConstantBuffers(UINT s, UINT n, ID3D11Buffer* const* b) override { next->HSSetConstantBuffers(s, n, b); }
  void DSSetConstantBuffers(UINT s, UINT n, ID3D11Buffer* const* b) override { next->DSSetConstantBuffers(s, n, b); }
  void GSSetConstantBuffers(UINT s, UINT n, ID3D11Buffer* const* b) override { next->GSSetConstantBuffers(s, n, b); }
  void PSSetConstantBuffers(UINT s, UINT n, ID3D11Buffer* const* b) override { next->PSSetConstantBuffers(s, n, b); }

  void VSSetShaderResources(UINT s, UINT n, ID3D11ShaderResourceView* const* v) override {
    next->VSSetShaderResources(s, n, v);
  }
  void HSSetShaderResources(UINT s, UINT n, ID3D11ShaderResourceView* const* v) override {
    next->HSSetShaderResources(s, n, v);
  }
  void DSSetShaderResources(UINT s, UINT n, ID3D11ShaderResourceView* const* v) override {
    next->DSSetShaderResources(s, n, v);
  }
  void GSSetShaderResources(UINT s, UINT n, ID3D11ShaderResourceView* const* v) override {
    next->GSSetShaderResources(s, n, v);
  }
  void PSSetShaderResources(UINT s, UINT n, ID3D11ShaderResourceView* const* v) override {
    for (UINT i = 0; i < n && s + i < pixelViews.size(); ++i) pixelViews[s + i] = v[i];
    next->PSSetShaderResources(s, n, v);
  }

  void VSSetSamplers(UINT s, UINT n, ID3D11SamplerState* const* p) override { next->VSSetSamplers(s, n, p); }
  void HSSetSamplers(UINT s, UINT n, ID3D11SamplerState* const* p) override { next->HSSetSamplers(s, n, p); }
  void DSSetSamplers(UINT s, UINT n, ID3D11SamplerState* const* p) override { next->DSSetSamplers(s, n, p); }
  void GSSetSamplers(UINT s, UINT n, ID3D11SamplerState* const* p) override { next->GSSetSamplers(s, n, p); }
  void PSSetSamplers(UINT s, UINT n, ID3D11SamplerState* const* p) override { next->PSSetSamplers(s, n, p); }

  void RSSetState(ID3D11RasterizerState* state) override { next->RSSetState(state); }
  void RSSetViewports(UINT n, const D3D11_VIEWPORT* viewports) override { next->RSSetViewports(n, viewports); }
  void OMSetRenderTargets(UINT n, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView* depth) override {
    target = n > 0 ? views[0] : nullptr;
    if (n > 0)
      for (UINT i = 0; i < n; ++i)
        if (views[i]) boundTargets.push_back(views[i]);
    next->OMSetRenderTargets(n, views, depth);
  }
  void OMSetBlendState(ID3D11BlendState* state, const FLOAT factor[4], UINT mask) override {
    next->OMSetBlendState(state, factor, mask);
  }
  void OMSetDepthStencilState(ID3D11DepthStencilState* state, UINT reference) override {
    next->OMSetDepthStencilState(state, reference);
  }
  void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT colour[4]) override {
    clearedTargets.push_back(view);
    next->ClearRenderTargetView(view, colour);
  }
  void ClearDepthStencilView(ID3D11DepthStencilView* view, UINT flags, FLOAT depth, UINT8 stencil) override {
    next->ClearDepthStencilView(view, flags, depth, stencil);
  }

  void Draw(UINT count, UINT start) override {
    record();
    next->Draw(count, start);
  }
  void DrawIndexed(UINT count, UINT start, INT base) override {
    record();
    next->DrawIndexed(count, start, base);
  }
  void DrawInstanced(UINT count, UINT instances, UINT start, UINT startInstance) override {
    record();
    next->DrawInstanced(count, instances, start, startInstance);
  }
  void DrawIndexedInstanced(UINT count, UINT instances, UINT start, INT base, UINT startInstance) override {
    record();
    next->DrawIndexedInstanced(count, instances, start, base, startInstance);
  }

  HRESULT Map(ID3D11Resource* resource, UINT sub, D3D11_MAP type, UINT flags,
              D3D11_MAPPED_SUBRESOURCE* mapped) override {
    mappedResources.push_back(resource);
    return next->Map(resource, sub, type, flags, mapped);
  }
  void Unmap(ID3D11Resource* resource, UINT sub) override { next->Unmap(resource, sub); }
  void CopyResource(ID3D11Resource* destination, ID3D11Resource* source) override {
    next->CopyResource(destination, source);
  }
  void ClearState() override { next->ClearState(); }
  void Flush() override { next->Flush(); }

  void forget() {
    draws.clear();
    boundTargets.clear();
    clearedTargets.clear();
    mappedResources.clear();
  }

  std::vector<DrawRecord> draws;
  std::vector<ID3D11RenderTargetView*> boundTargets;
  std::vector<ID3D11RenderTargetView*> clearedTargets;
  std::vector<ID3D11Resource*> mappedResources;

private:
  void record() { draws.push_back({target, pixelViews}); }

  ID3D11DeviceContext* next;
  ID3D11RenderTargetView* target = nullptr;
  std::array<ID3D11ShaderResourceView*, 16> pixelViews{};
  ULONG refs = 1;
};
