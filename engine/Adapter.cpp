/*
 * Creates the Direct3D 11 device and hands out the state objects and vertex formats built on it.
 * createDevice() makes the device and immediate context, wraps the latter in a Context, then
 * builds the defaults through the same functions that later callers use. Render states and
 * samplers are made at their first request and kept in maps.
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

// Each row ends in 0, and its position is its index in defaultFormats. The longest row sets the
// width: three elements and the terminator.
constexpr VertexElement kDefaultDeclarations[kDefaultVertexFormats][4] = {
    {kElementPosition, kElementNormal, kElementTexcoord0, 0},
    {kElementPosition, kElementNormal, 0},
    {kElementPosition, 0},
    {kElementPosition, kElementColor0, 0},
};

template <class Object, class Desc>
Object* cached(Adapter* adapter, std::map<std::uint32_t, std::unique_ptr<Object>>& cache, const Desc& desc) {
  // Hashes the raw bytes, any padding included, so descriptions with equal fields share an object
  // only if their padding matches too.
  const std::uint32_t key = nameHash(&desc, sizeof desc);
  // Indexing inserts a null pointer for a new key, so one search serves both hit and miss. The
  // object's address stays the same as the map grows.
  std::unique_ptr<Object>& entry = cache[key];
  if (!entry) entry = std::make_unique<Object>(adapter, desc);
  return entry.get();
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

void Adapter::createDevice(bool debug) {
  // The one level asked for, so creation fails on hardware that lacks it.
  const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
  const UINT flags = debug ? UINT{D3D11_CREATE_DEVICE_DEBUG} : 0u;
  const HRESULT hr = D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, flags, &level, 1,
                                       D3D11_SDK_VERSION, device.put(), nullptr, immediateContext.put());
  if (FAILED(hr) || !device || !immediateContext) {
    releaseDevice();
    kestrix::fatalError("Failed to create dx11 device");
  }
  context = std::make_unique<Context>(this, immediateContext.get());
  createDefaults();
}

void Adapter::createDefaults() {
  for (int i = 0; i < kDefaultVertexFormats; ++i) defaultFormats[i] = createVertexFormat(kDefaultDeclarations[i]);
  // Comes from the cache, so a later request for the same description returns this very object.
  defaultRenderState = getRenderState(defaultRenderStateDesc());
}

void Adapter::releaseDevice() {
  // The Context was given a raw pointer to the immediate context, so it goes first.
  context.reset();
  device = {};
  immediateContext = {};
}

RenderState* Adapter::getRenderState(const RenderStateDesc& desc) { return cached(this, renderStateCache, desc); }

SamplerState* Adapter::getSamplerState(const SamplerDesc& desc) { return cached(this, samplerCache, desc); }

std::unique_ptr<VertexFormat> Adapter::createVertexFormat(const VertexElement* declaration) {
  return std::make_unique<VertexFormat>(this, completeDeclaration(declaration));
}
