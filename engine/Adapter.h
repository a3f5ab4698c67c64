#pragma once
// The Direct3D 11 device wrapper: the device and immediate context, the Context, four default
// vertex formats, the default render state and the caches of render states and samplers.
// One process-wide instance, currentAdapter, owned by the Screen.

#include "engine/Context.h"
#include "engine/RenderState.h"
#include "engine/RenderStateDesc.h"
#include "engine/SamplerDesc.h"
#include "engine/SamplerState.h"
#include "engine/VertexElement.h"
#include "engine/VertexFormat.h"
#include "platform/D3D11.h"
#include "platform/D3D11Ref.h"

#include <cstdint>
#include <map>
#include <memory>

constexpr int kDefaultVertexFormats = 4;

// The description of the state used by shaders that have none of their own: depth test and
// write (less-or-equal), back faces culled, no blending, stencil off.
RenderStateDesc defaultRenderStateDesc();

class Adapter {
public:
  Adapter() = default;
  Adapter(const Adapter&) = delete;
  Adapter& operator=(const Adapter&) = delete;

  // Device (a debug device when asked: D3D11_CREATE_DEVICE_DEBUG), immediate context, Context,
  // then the defaults. A failed device creation is fatal.
  void createDevice(bool debug);
  void createDefaults();
  // Clean-up after a part-way failure: Context, device, immediate context.
  void releaseDevice();

  // Cached by nameHash of the description's bytes: the key alone decides. The adapter owns
  // what they return.
  RenderState* getRenderState(const RenderStateDesc& desc);
  SamplerState* getSamplerState(const SamplerDesc& desc);

  // From a zero-terminated declaration; elements without a format get their semantic's
  // default.
  std::unique_ptr<VertexFormat> createVertexFormat(const VertexElement* declaration);

  // Declared in reverse of their release: the samplers and the render states in key order,
  // the default formats, the Context, the device, then the immediate context.
  D3D11Ref<ID3D11DeviceContext> immediateContext;
  D3D11Ref<ID3D11Device> device;
  std::unique_ptr<Context> context;
  // {POSITION, NORMAL, TEXCOORD0}, {POSITION, NORMAL}, {POSITION}, {POSITION, COLOR0}.
  std::unique_ptr<VertexFormat> defaultFormats[kDefaultVertexFormats];
  RenderState* defaultRenderState = nullptr;  // an entry of the render-state cache
  std::map<std::uint32_t, std::unique_ptr<RenderState>> renderStateCache;
  std::map<std::uint32_t, std::unique_ptr<SamplerState>> samplerCache;
};

extern Adapter* currentAdapter;
