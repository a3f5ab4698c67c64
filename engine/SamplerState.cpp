/*
 * Unpacks a SamplerDesc into a Direct3D 11 sampler description and creates the sampler from it.
 * Filter and address indices are looked up in two tables, and an index outside its table ends the
 * process before the table is read.
 */
#include "engine/SamplerState.h"

#include "engine/Adapter.h"
#include "engine/Log.h"

#include <iterator>

namespace {

// The position is the filter index, so the order matters: entry 5 (bits 0 and 2) is linear
// minification, point magnification, linear mips.
constexpr D3D11_FILTER kFilters[] = {
    D3D11_FILTER_MIN_MAG_MIP_POINT,
    D3D11_FILTER_MIN_LINEAR_MAG_MIP_POINT,
    D3D11_FILTER_MIN_POINT_MAG_LINEAR_MIP_POINT,
    D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT,
    D3D11_FILTER_MIN_MAG_POINT_MIP_LINEAR,
    D3D11_FILTER_MIN_LINEAR_MAG_POINT_MIP_LINEAR,
    D3D11_FILTER_MIN_POINT_MAG_MIP_LINEAR,
    D3D11_FILTER_MIN_MAG_MIP_LINEAR,
    D3D11_FILTER_ANISOTROPIC,
};

constexpr D3D11_TEXTURE_ADDRESS_MODE kAddressModes[] = {
    D3D11_TEXTURE_ADDRESS_WRAP,   D3D11_TEXTURE_ADDRESS_CLAMP,       D3D11_TEXTURE_ADDRESS_BORDER,
    D3D11_TEXTURE_ADDRESS_MIRROR, D3D11_TEXTURE_ADDRESS_MIRROR_ONCE,
};

// Example: 0x1110003 shifted by 16 and masked gives 1, clamp.
D3D11_TEXTURE_ADDRESS_MODE addressMode(SamplerCode code, int shift) {
  const std::uint32_t index = (code >> shift) & 0xFu;
  KX_CHECK(index < std::size(kAddressModes), "sampler address index outside 0-4");
  return kAddressModes[index];
}

}  // namespace

D3D11_SAMPLER_DESC samplerDescOf(const SamplerDesc& desc) {
  const std::uint32_t filter = desc.code & 0xFu;
  KX_CHECK(filter < std::size(kFilters), "sampler filter index outside 0-8");
  D3D11_SAMPLER_DESC d = {};
  d.Filter = kFilters[filter];
  d.AddressU = addressMode(desc.code, 16);
  d.AddressV = addressMode(desc.code, 20);
  d.AddressW = addressMode(desc.code, 24);
  d.MipLODBias = 0.0f;
  d.MaxAnisotropy = desc.maxAnisotropy;
  // No filter in the table is a comparison filter, so this function is not used in sampling.
  d.ComparisonFunc = D3D11_COMPARISON_NEVER;
  for (int i = 0; i < 4; ++i) d.BorderColor[i] = desc.borderColor[i];
  d.MinLOD = desc.minLod;
  d.MaxLOD = desc.maxLod;
  return d;
}

SamplerState::SamplerState(Adapter* owner, const SamplerDesc& desc) : adapter(owner) {
  const D3D11_SAMPLER_DESC d = samplerDescOf(desc);
  KX_CHECK(SUCCEEDED(adapter->device->CreateSamplerState(&d, sampler.put())), "sampler creation failed");
}
