/*
 * Creates the D3D11 device and hands out render and sampler states, each built on first request
 * and then reused from a map. createDevice makes the wrapper context before the defaults, whose
 * render state comes from the same map. The adapter owns the mapped states, so callers must not
 * delete them, while createVertexFormat makes a new object on each call.
 */
#include "engine/Adapter.h"

#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/NameHash.h"
#include "engine/RenderState.h"
#include "engine/SamplerState.h"
#include "engine/VertexFormat.h"

Adapter* currentAdapter = nullptr;

namespace {

// Rows are passed on as bare pointers without a length, so the closing zero must stay.
constexpr VertexElement kDefaultDeclarations[4][4] = {
    {kElementPosition, kElementNormal, kElementTexcoord0, 0},
    {kElementPosition, kElementNormal, 0},
    {kElementPosition, 0},
    {kElementPosition, kElementColor0, 0},
};

template <class Object, class Desc>
Object* cached(Adapter* adapter, std::map<std::uint32_t, Object*>& cache, const Desc& desc) {
  // The key is taken from the raw bytes of the description, so depthBias 0 and depthBias 1 lead to
  // separate objects.
  const std::uint32_t key = nameHash(&desc, sizeof desc);
  const auto found = cache.find(key);
  if (found != cache.end()) return found->second;
  Object* created = new Object(adapter, desc);
  cache.emplace(key, created);
  return created;
}

}  // namespace

RenderStateDesc defaultRenderStateDesc() {
  RenderStateDesc desc;
  desc.flags = kRenderDepthTest | kRenderDepthWrite | kRenderCullBack;
  desc.depthFunction = D3D11_COMPARISON_LESS_EQUAL;
  desc.frontStencil.function = D3D11_COMPARISON_NEVER;
  desc.backStencil.function = D3D11_COMPARISON_NEVER;
  return desc;
}

Adapter::~Adapter() {
  for (auto& [key, sampler] : samplerCache) delete sampler;
  for (auto& [key, state] : renderStateCache) delete state;
  for (VertexFormat*& format : defaultFormats) deleteVertexFormat(format);
  samplerCache.clear();
  renderStateCache.clear();
  // Points into renderStateCache, whose states are deleted by now, so it is cleared and not
  // deleted again.
  defaultRenderState = nullptr;
  releaseDevice();
}

void Adapter::createDevice() {
  const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
  const HRESULT hr = D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, &level, 1, D3D11_SDK_VERSION,
                                       &device, nullptr, &immediateContext);
  if (FAILED(hr) || !device || !immediateContext) {
    releaseDevice();
    kestrix::fatalError("Failed to create dx11 device");
  }
  context = new Context(this, immediateContext);
  createDefaults();
}

void Adapter::createDefaults() {
  for (int i = 0; i < 4; ++i) defaultFormats[i] = createVertexFormat(kDefaultDeclarations[i]);
  defaultRenderState = getRenderState(defaultRenderStateDesc());
}

void Adapter::releaseDevice() {
  // The wrapper goes first, as it was built on the immediate context released below.
  delete context;
  context = nullptr;
  safeRelease(device);
  safeRelease(immediateContext);
}

RenderState* Adapter::getRenderState(const RenderStateDesc& desc) { return cached(this, renderStateCache, desc); }

SamplerState* Adapter::getSamplerState(const SamplerDesc& desc) { return cached(this, samplerCache, desc); }

VertexFormat* Adapter::createVertexFormat(const VertexElement* declaration) {
  return new VertexFormat(this, completeDeclaration(declaration));
}
