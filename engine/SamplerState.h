#pragma once
// The sampler object made from one SamplerDesc. Made and owned by the adapter's sampler cache.

#include "engine/SamplerDesc.h"
#include "platform/D3D11.h"
#include "platform/D3D11Ref.h"

class Adapter;

// Filter index outside 0-8 or an address index outside 0-4 is a programming error.
D3D11_SAMPLER_DESC samplerDescOf(const SamplerDesc& desc);

class SamplerState {
public:
  SamplerState(Adapter* adapter, const SamplerDesc& desc);
  SamplerState(const SamplerState&) = delete;
  SamplerState& operator=(const SamplerState&) = delete;

  D3D11Ref<ID3D11SamplerState> sampler;
  Adapter* adapter = nullptr;
};
