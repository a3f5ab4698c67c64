#pragma once
// The Direct3D 11 device wrapper: the device and immediate context, the Context, four default
// vertex formats, the default render state and the caches of render states and samplers.
// One process-wide instance, currentAdapter, owned by the Screen.

#include "engine/RenderStateDesc.h"
#include "engine/SamplerDesc.h"
#include "engine/VertexElement.h"
#include "platform/D3D11.h"

#include <cstdint>
#include <map>

class Context;
class RenderState;
class SamplerState;
class VertexFormat;

// The description of the state used by shaders that have none of their own: depth test and
// write (less-or-equal), back faces culled, no blending, stencil off.
RenderStateDesc defaultRenderStateDesc();

class Adapter {
public:
  Adapter() = default;
  ~Adapter();
  Adapter(const Adapter&) = delete;
  Adapter& operator=(const Adapter&) = delete;

  // Device, immediate context, Context, then the defaults. A failed device creation is fatal.
  void createDevice();
  void createDefaults();
  // Clean-up after a part-way failure: Context, device, immediate context.
  void releaseDevice();

  // Cached by nameHash of the description's bytes: the key alone decides. The adapter owns
  // what they return.
  RenderState* getRenderState(const RenderStateDesc& desc);
  SamplerState* getSamplerState(const SamplerDesc& desc);

  // From a zero-terminated declaration; elements without a format get their semantic's
  // default. The caller owns the result.
  VertexFormat* createVertexFormat(const VertexElement* declaration);

  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* immediateContext = nullptr;
  Context* context = nullptr;
  // {POSITION, NORMAL, TEXCOORD0}, {POSITION, NORMAL}, {POSITION}, {POSITION, COLOR0}.
  VertexFormat* defaultFormats[4] = {};
  RenderState* defaultRenderState = nullptr;
  std::map<std::uint32_t, SamplerState*> samplerCache;
  std::map<std::uint32_t, RenderState*> renderStateCache;
};

extern Adapter* currentAdapter;
