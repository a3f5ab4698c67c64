#pragma once
// A device context that passes every call on to a real one and records what the lighting
// tests check: each draw with the colour target and pixel views bound at the time, the cleared
// targets and the mapped resources.

#include "tools/headless/ForwardingDeviceContext.h"

#include <array>
#include <vector>

class RecordingDeviceContext final : public ForwardingDeviceContext {
public:
  // What was bound when one draw call was made. A null target means that colour slot 0 was empty,
  // as in a depth-only pass; the index into pixelViews is the shader resource slot. The pointers
  // hold no reference, so they serve for comparing with views that the test keeps alive.
  struct DrawRecord {
    ID3D11RenderTargetView* target = nullptr;
    std::array<ID3D11ShaderResourceView*, 16> pixelViews{};
  };

  using ForwardingDeviceContext::ForwardingDeviceContext;

  void PSSetShaderResources(UINT s, UINT n, ID3D11ShaderResourceView* const* v) override {
    for (UINT i = 0; i < n && s + i < pixelViews.size(); ++i) pixelViews[s + i] = v[i];
    next->PSSetShaderResources(s, n, v);
  }
  void OMSetRenderTargets(UINT n, ID3D11RenderTargetView* const* views, ID3D11DepthStencilView* depth) override {
    target = n > 0 ? views[0] : nullptr;
    if (n > 0)
      for (UINT i = 0; i < n; ++i)
        if (views[i]) boundTargets.push_back(views[i]);
    next->OMSetRenderTargets(n, views, depth);
  }
  void ClearRenderTargetView(ID3D11RenderTargetView* view, const FLOAT colour[4]) override {
    clearedTargets.push_back(view);
    next->ClearRenderTargetView(view, colour);
  }


  HRESULT Map(ID3D11Resource* resource, UINT sub, D3D11_MAP type, UINT flags,
              D3D11_MAPPED_SUBRESOURCE* mapped) override {
    mappedResources.push_back(resource);
    return next->Map(resource, sub, type, flags, mapped);
  }

  // Empties the lists but keeps the copy of the current bindings, since those stay in force on the
  // real context: a draw right after forget() still records views bound before it.
  void forget() {
    draws.clear();
    boundTargets.clear();
    clearedTargets.clear();
    mappedResources.clear();
  }

  // Each list is in call order, but nothing relates one list to another, so whether a clear came
  // before a draw cannot be read from them.
  std::vector<DrawRecord> draws;
  std::vector<ID3D11RenderTargetView*> boundTargets;
  std::vector<ID3D11RenderTargetView*> clearedTargets;
  std::vector<ID3D11Resource*> mappedResources;

private:
  void beforeDraw() override { draws.push_back({target, pixelViews}); }

  ID3D11RenderTargetView* target = nullptr;
  std::array<ID3D11ShaderResourceView*, 16> pixelViews{};
};
