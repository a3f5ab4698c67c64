/*
 * Translates one RenderStateDesc into the three Direct3D 11 state objects that drawing binds. The
 * three description functions only read the packed flags and codes and touch no device; the
 * constructor runs each and passes the result to the adapter's device. A failed creation ends the
 * process, so a constructed RenderState holds all three objects.
 */
#include "engine/RenderState.h"

#include "engine/Adapter.h"
#include "engine/Log.h"

namespace {

struct BlendParts {
  D3D11_BLEND source;
  D3D11_BLEND destination;
  D3D11_BLEND_OP operation;
};

// Example: kBlendAlpha 0x1185 splits into source 5 (source alpha), destination 6 (inverse source
// alpha) and operation 1 (add).
BlendParts blendPartsOf(BlendCode code) {
  return {static_cast<D3D11_BLEND>(code & 0x3Fu), static_cast<D3D11_BLEND>((code >> 6) & 0x3Fu),
          static_cast<D3D11_BLEND_OP>((code >> 12) & 0xFu)};
}

// The bytes are cast as they are, so they must already hold Direct3D 11 numbers.
D3D11_DEPTH_STENCILOP_DESC stencilFaceOf(const StencilFace& face) {
  return {static_cast<D3D11_STENCIL_OP>(face.failOp), static_cast<D3D11_STENCIL_OP>(face.depthFailOp),
          static_cast<D3D11_STENCIL_OP>(face.passOp), static_cast<D3D11_COMPARISON_FUNC>(face.function)};
}

}  // namespace

D3D11_RASTERIZER_DESC rasterizerDescOf(const RenderStateDesc& desc) {
  D3D11_RASTERIZER_DESC d = {};
  d.FillMode = (desc.flags & kRenderWireframe) ? D3D11_FILL_WIREFRAME : D3D11_FILL_SOLID;
  // The two cull bits are compared as one field; neither bit, or both together, means no culling.
  const RenderStateFlags cull = desc.flags & kRenderCullMask;
  d.CullMode = cull == kRenderCullBack ? D3D11_CULL_BACK : cull == kRenderCullFront ? D3D11_CULL_FRONT : D3D11_CULL_NONE;
  d.FrontCounterClockwise = FALSE;
  d.DepthBias = desc.depthBias;
  d.DepthBiasClamp = desc.depthBiasClamp;
  d.SlopeScaledDepthBias = desc.slopeScaledDepthBias;
  d.DepthClipEnable = TRUE;
  d.ScissorEnable = (desc.flags & kRenderScissor) ? TRUE : FALSE;
  d.MultisampleEnable = (desc.flags & kRenderMultisample) ? TRUE : FALSE;
  d.AntialiasedLineEnable = (desc.flags & kRenderAntialiasedLines) ? TRUE : FALSE;
  return d;
}

D3D11_DEPTH_STENCIL_DESC depthStencilDescOf(const RenderStateDesc& desc) {
  D3D11_DEPTH_STENCIL_DESC d = {};
  d.DepthEnable = (desc.flags & kRenderDepthTest) ? TRUE : FALSE;
  d.DepthWriteMask = (desc.flags & kRenderDepthWrite) ? D3D11_DEPTH_WRITE_MASK_ALL : D3D11_DEPTH_WRITE_MASK_ZERO;
  d.DepthFunc = static_cast<D3D11_COMPARISON_FUNC>(desc.depthFunction);
  // Without the stencil flag the masks and faces stay zero, whatever the description holds.
  if (desc.flags & kRenderStencil) {
    d.StencilEnable = TRUE;
    d.StencilReadMask = desc.stencilReadMask;
    d.StencilWriteMask = desc.stencilWriteMask;
    d.FrontFace = stencilFaceOf(desc.frontStencil);
    d.BackFace = stencilFaceOf(desc.backStencil);
  }
  return d;
}

D3D11_BLEND_DESC blendDescOf(const RenderStateDesc& desc) {
  D3D11_BLEND_DESC d = {};
  d.AlphaToCoverageEnable = (desc.flags & kRenderAlphaToCoverage) ? TRUE : FALSE;
  const bool independent = (desc.flags & kRenderIndependentBlend) != 0;
  d.IndependentBlendEnable = independent ? TRUE : FALSE;
  // With independent blending off, Direct3D applies entry 0 to all targets, so the other entries
  // can stay zero.
  const int targets = independent ? 4 : 1;
  for (int i = 0; i < targets; ++i) {
    D3D11_RENDER_TARGET_BLEND_DESC& target = d.RenderTarget[i];
    BlendCode color = desc.colorBlend[i];
    BlendCode alpha = desc.alphaBlend[i];
    // Two zero codes leave blending off. If only one is given, the other becomes one, zero, add,
    // which passes the source through: colour 0x1185 with alpha 0 blends the colour and writes the
    // source alpha unchanged.
    if (color != 0 || alpha != 0) {
      if (color == 0) color = kBlendDefault;
      if (alpha == 0) alpha = kBlendDefault;
      const BlendParts c = blendPartsOf(color);
      const BlendParts a = blendPartsOf(alpha);
      target.BlendEnable = TRUE;
      target.SrcBlend = c.source;
      target.DestBlend = c.destination;
      target.BlendOp = c.operation;
      target.SrcBlendAlpha = a.source;
      target.DestBlendAlpha = a.destination;
      target.BlendOpAlpha = a.operation;
    }
    // Turns "not written" bits into Direct3D's "written" bits: 0x8 becomes 0x7, so red, green and
    // blue are written and alpha is kept. A zeroed description writes all four channels.
    target.RenderTargetWriteMask = static_cast<UINT8>((desc.writeDisableMask[i] ^ 0xFu) & 0xFu);
  }
  return d;
}

// The adapter's device must exist before this runs. The creation calls sit inside KX_CHECK, which
// evaluates its condition in every build.
RenderState::RenderState(Adapter* owner, const RenderStateDesc& desc) : adapter(owner) {
  ID3D11Device* device = adapter->device.get();
  const D3D11_RASTERIZER_DESC rasterizer = rasterizerDescOf(desc);
  KX_CHECK(SUCCEEDED(device->CreateRasterizerState(&rasterizer, rasterizerState.put())),
           "rasterizer state creation failed");
  const D3D11_DEPTH_STENCIL_DESC depthStencil = depthStencilDescOf(desc);
  KX_CHECK(SUCCEEDED(device->CreateDepthStencilState(&depthStencil, depthStencilState.put())),
           "depth-stencil state creation failed");
  const D3D11_BLEND_DESC blend = blendDescOf(desc);
  KX_CHECK(SUCCEEDED(device->CreateBlendState(&blend, blendState.put())), "blend state creation failed");
}
