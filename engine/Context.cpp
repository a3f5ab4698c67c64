/*
 * Turns target sets and draw calls into calls on the D3D11 immediate context. bindTargets comes
 * before the draws of a pass; each draw then sets render state, shaders with their constant
 * buffers, textures and samplers from the Shader, issues the call and takes the textures off
 * again. The device context keeps its state between calls, so optional stages a shader lacks are
 * switched off explicitly, and unused target and constant buffer slots are filled with null.
 * Constant buffers must be unmapped by the time a draw uses them.
 */
#include "engine/Context.h"

#include "engine/Adapter.h"
#include "engine/ConstantBuffer.h"
#include "engine/DrawCall.h"
#include "engine/Geometry.h"
#include "engine/GpuResource.h"
#include "engine/Log.h"
#include "engine/RenderState.h"
#include "engine/RenderTargetSet.h"
#include "engine/Shader.h"
#include "engine/ShaderStage.h"
#include "engine/VertexFormat.h"

namespace {

using SetViews = void (ID3D11DeviceContext::*)(UINT, UINT, ID3D11ShaderResourceView* const*);
using SetSamplers = void (ID3D11DeviceContext::*)(UINT, UINT, ID3D11SamplerState* const*);

// One row per stage, with pointers to the device-context methods that bind its views and samplers,
// so that the loops over kBoundStages need no code per stage.
struct StageBinding {
  ShaderStageKind kind;
  SetViews setViews;
  SetSamplers setSamplers;
};

// Vertex, hull, domain, geometry and pixel stages, in binding order.
constexpr StageBinding kBoundStages[] = {
    {ShaderStageKind::Vertex, &ID3D11DeviceContext::VSSetShaderResources, &ID3D11DeviceContext::VSSetSamplers},
    {ShaderStageKind::Hull, &ID3D11DeviceContext::HSSetShaderResources, &ID3D11DeviceContext::HSSetSamplers},
    {ShaderStageKind::Domain, &ID3D11DeviceContext::DSSetShaderResources, &ID3D11DeviceContext::DSSetSamplers},
    {ShaderStageKind::Geometry, &ID3D11DeviceContext::GSSetShaderResources, &ID3D11DeviceContext::GSSetSamplers},
    {ShaderStageKind::Pixel, &ID3D11DeviceContext::PSSetShaderResources, &ID3D11DeviceContext::PSSetSamplers},
};

ID3D11ShaderResourceView* const nullShaderViews[kMaxShaderViews] = {};

std::uint32_t index(ShaderStageKind kind) { return static_cast<std::uint32_t>(kind); }

}  // namespace

Context::Context(Adapter* owner, ID3D11DeviceContext* context) : adapter(owner), deviceContext(context) {}

void Context::bindTargets(const RenderTargetSet& set) {
  KX_CHECK(set.color[0] || set.depth, "target set without colour target 0 and without depth target");
  ID3D11RenderTargetView* views[kMaxColorTargets] = {};
  // Stops at the first empty entry: with targets 0, 1 and 3 set, only 0 and 1 are bound, and
  // target 3 is neither bound nor cleared.
  for (int i = 0; i < kMaxColorTargets && set.color[i]; ++i) views[i] = set.color[i]->renderTargetView(set.arraySlice);
  ID3D11DepthStencilView* depthView = set.depth ? set.depth->depthStencilView() : nullptr;
  // All slots are passed, so the null entries push out targets left by the previous pass.
  deviceContext->OMSetRenderTargets(kMaxColorTargets, views, depthView);

  D3D11_VIEWPORT viewport = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
  // Without colour target 0, the check at the top guarantees a depth target, and its own size is
  // used, as for a shadow map.
  if (set.color[0]) {
    viewport.Width = static_cast<float>(set.width);
    viewport.Height = static_cast<float>(set.height);
  } else {
    viewport.Width = static_cast<float>(set.depth->desc.width);
    viewport.Height = static_cast<float>(set.depth->desc.height);
  }
  deviceContext->RSSetViewports(1, &viewport);

  if (set.clearFlags & kClearColor)
    for (int i = 0; i < kMaxColorTargets && views[i]; ++i) deviceContext->ClearRenderTargetView(views[i], set.clearColor);
  if (depthView && (set.clearFlags & kClearDepthStencil))
    deviceContext->ClearDepthStencilView(depthView, D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, set.clearDepth,
                                         set.clearStencil);
}

// D3D11 puts null in place of a shader view whose texture is still bound for output, so a target
// must be unbound, here or by the next bindTargets, before a draw can sample it.
void Context::unbindTargets() {
  ID3D11RenderTargetView* const none[kMaxColorTargets] = {};
  deviceContext->OMSetRenderTargets(kMaxColorTargets, none, nullptr);
}

void Context::draw(const DrawCall& call) {
  const Geometry* g = call.geometry;
  Shader* s = call.shader;
  KX_CHECK(g && g->format, "draw without geometry or vertex format");
  deviceContext->IASetPrimitiveTopology(g->topology);
  deviceContext->IASetInputLayout(g->format->inputLayout.get());
  deviceContext->IASetIndexBuffer(g->indexBuffer, g->indexFormat, 0);
  const UINT offsets[kMaxVertexBuffers] = {};
  // Buffers come from the geometry and strides from its format, slot by slot, so both must use the
  // same slot order.
  deviceContext->IASetVertexBuffers(0, kMaxVertexBuffers, g->vertexBuffers, g->format->strides, offsets);

  applyRenderState(s);
  bindShaders(s);
  bindShaderResources(s);
  bindSamplers(s);

  std::uint32_t first = 0;
  std::uint32_t count = g->indexed() ? g->indexCount : g->vertexCount;
  // The range is half open and counts indices for indexed geometry, vertices otherwise: {6, 18}
  // draws 12 elements beginning 6 past the geometry's own start. Equal ends give a count of zero.
  if (call.range) {
    KX_CHECK(call.range[0] <= call.range[1], "draw range with first after last");
    first = call.range[0];
    count = call.range[1] - call.range[0];
  }
  // In indexed draws D3D11 adds baseVertex to each index it reads. Non-indexed draws have no such
  // argument, so it is added to the start vertex instead: baseVertex 100 and a range beginning at
  // 6 start at vertex 106.
  const INT baseVertex = static_cast<INT>(g->baseVertex);
  if (call.flags & kDrawInstanced) {
    if (g->indexed())
      deviceContext->DrawIndexedInstanced(count, call.instanceCount, g->startIndex + first, baseVertex, 0);
    else
      deviceContext->DrawInstanced(count, call.instanceCount, g->baseVertex + first, 0);
  } else {
    if (g->indexed())
      deviceContext->DrawIndexed(count, g->startIndex + first, baseVertex);
    else
      deviceContext->Draw(count, g->baseVertex + first);
  }

  // A texture left bound for reading would clash with its next use as a render target.
  unbindShaderResources(s);
}

void Context::drawFullScreen(Shader* shader, UINT vertexCount) {
  applyRenderState(shader);
  bindShaders(shader);
  bindShaderResources(shader);
  bindSamplers(shader);
  deviceContext->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
  deviceContext->Draw(vertexCount, 0);
  unbindShaderResources(shader);
}

void Context::applyRenderState(Shader* shader) {
  const RenderState* state = shader->renderState ? shader->renderState : adapter->defaultRenderState;
  KX_CHECK(state != nullptr, "no render state to apply");
  const FLOAT blendFactor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  deviceContext->RSSetState(state->rasterizerState.get());
  deviceContext->OMSetBlendState(state->blendState.get(), blendFactor, state->sampleMask);
  deviceContext->OMSetDepthStencilState(state->depthStencilState.get(), state->stencilReference);
}

void Context::bindShaders(Shader* shader) {
  // One row of slots per stage. A buffer with two bits in stageMask is entered in two rows at the
  // same slot; entries left null make the set calls below clear what an earlier shader had bound
  // there.
  ID3D11Buffer* buffers[kShaderStageCount][kMaxConstantBuffers] = {};
  for (std::uint32_t point = 0; point < kMaxConstantBuffers; ++point) {
    const ConstantBuffer* buffer = shader->constantBuffers[point].get();
    if (!buffer) continue;
    for (std::uint32_t stage = 0; stage < kShaderStageCount; ++stage)
      if (buffer->stageMask & (1u << stage)) buffers[stage][point] = buffer->buffer.get();
  }

  const ShaderStage* vertex = shader->stage(ShaderStageKind::Vertex);
  const ShaderStage* pixel = shader->stage(ShaderStageKind::Pixel);
  KX_CHECK(vertex && pixel, "drawing a shader without a vertex or a pixel stage");
  deviceContext->VSSetShader(vertex->as<ID3D11VertexShader>(), nullptr, 0);
  deviceContext->VSSetConstantBuffers(0, kMaxConstantBuffers, buffers[index(ShaderStageKind::Vertex)]);

  const ShaderStage* hull = shader->stage(ShaderStageKind::Hull);
  const ShaderStage* domain = shader->stage(ShaderStageKind::Domain);
  // Tessellation needs both stages, so a lone hull or domain shader counts as none. The null
  // shaders must be set, or the previous draw's tessellation would stay active.
  if (hull && domain) {
    deviceContext->HSSetShader(hull->as<ID3D11HullShader>(), nullptr, 0);
    deviceContext->HSSetConstantBuffers(0, kMaxConstantBuffers, buffers[index(ShaderStageKind::Hull)]);
    deviceContext->DSSetShader(domain->as<ID3D11DomainShader>(), nullptr, 0);
    deviceContext->DSSetConstantBuffers(0, kMaxConstantBuffers, buffers[index(ShaderStageKind::Domain)]);
  } else {
    deviceContext->HSSetShader(nullptr, nullptr, 0);
    deviceContext->DSSetShader(nullptr, nullptr, 0);
  }

  if (const ShaderStage* geometry = shader->stage(ShaderStageKind::Geometry)) {
    deviceContext->GSSetShader(geometry->as<ID3D11GeometryShader>(), nullptr, 0);
    deviceContext->GSSetConstantBuffers(0, kMaxConstantBuffers, buffers[index(ShaderStageKind::Geometry)]);
  } else {
    deviceContext->GSSetShader(nullptr, nullptr, 0);
  }

  deviceContext->PSSetShader(pixel->as<ID3D11PixelShader>(), nullptr, 0);
  deviceContext->PSSetConstantBuffers(0, kMaxConstantBuffers, buffers[index(ShaderStageKind::Pixel)]);
}

void Context::bindShaderResources(Shader* shader) {
  for (const StageBinding& stage : kBoundStages) {
    const auto& views = shader->views[index(stage.kind)];
    if (!views.empty()) (deviceContext.get()->*stage.setViews)(0, static_cast<UINT>(views.size()), views.data());
  }
}

void Context::unbindShaderResources(Shader* shader) {
  for (const StageBinding& stage : kBoundStages) {
    const auto& views = shader->views[index(stage.kind)];
    // The null table has kMaxShaderViews entries and the call reads as many as the shader has
    // views, so a longer list would run past its end.
    KX_CHECK(views.size() <= kMaxShaderViews, "more than 16 texture slots");
    if (!views.empty()) (deviceContext.get()->*stage.setViews)(0, static_cast<UINT>(views.size()), nullShaderViews);
  }
}

// Samplers stay bound after the draw: they refer to no texture, so they can't conflict with a
// render target.
void Context::bindSamplers(Shader* shader) {
  for (const StageBinding& stage : kBoundStages) {
    const auto& samplers = shader->samplers[index(stage.kind)];
    if (!samplers.empty())
      (deviceContext.get()->*stage.setSamplers)(0, static_cast<UINT>(samplers.size()), samplers.data());
  }
}
