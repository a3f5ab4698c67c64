#pragma once
// The rasterizer, blend and depth-stencil state objects made from one RenderStateDesc. Made
// and owned by the adapter's render-state cache.

#include "engine/RenderStateDesc.h"
#include "platform/D3D11.h"
#include "platform/D3D11Ref.h"

class Adapter;

D3D11_RASTERIZER_DESC rasterizerDescOf(const RenderStateDesc& desc);
D3D11_DEPTH_STENCIL_DESC depthStencilDescOf(const RenderStateDesc& desc);
D3D11_BLEND_DESC blendDescOf(const RenderStateDesc& desc);

class RenderState {
public:
  RenderState(Adapter* adapter, const RenderStateDesc& desc);
  RenderState(const RenderState&) = delete;
  RenderState& operator=(const RenderState&) = delete;

  // Declared in reverse of their release: rasterizer, blend, depth-stencil.
  D3D11Ref<ID3D11DepthStencilState> depthStencilState;
  D3D11Ref<ID3D11BlendState> blendState;
  D3D11Ref<ID3D11RasterizerState> rasterizerState;
  UINT sampleMask = 0xFFFFFFFFu;
  UINT stencilReference = 0;
  Adapter* adapter = nullptr;
};
