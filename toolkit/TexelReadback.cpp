/*
 * Copies a texture into a staging twin the CPU can map, then packs its rows into a byte vector.
 */
#include "toolkit/TexelReadback.h"

#include "engine/Adapter.h"
#include "engine/GpuResource.h"

#include <cstring>

std::vector<std::uint8_t> readTexels(Adapter* adapter, const GpuResource& texture) {
  auto* source = static_cast<ID3D11Texture2D*>(texture.resource.get());
  D3D11_TEXTURE2D_DESC desc{};
  source->GetDesc(&desc);
  // CopyResource needs matching mip and slice counts, so the source must have one of each.
  desc.MipLevels = 1;
  desc.ArraySize = 1;
  desc.Usage = D3D11_USAGE_STAGING;
  // Direct3D 11 refuses a staging texture with bind flags.
  desc.BindFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  desc.MiscFlags = 0;
  D3D11Ref<ID3D11Texture2D> staging;
  if (FAILED(adapter->device->CreateTexture2D(&desc, nullptr, staging.put()))) return {};
  ID3D11DeviceContext* immediate = adapter->immediateContext.get();
  immediate->CopyResource(staging.get(), source);
  D3D11_MAPPED_SUBRESOURCE mapped{};
  // Without the do-not-wait flag, Map blocks until the GPU has finished the copy.
  if (FAILED(immediate->Map(staging.get(), 0, D3D11_MAP_READ, 0, &mapped))) return {};
  const std::size_t rowBytes = static_cast<std::size_t>(desc.Width) * texture.desc.bitsPerElement / 8;
  std::vector<std::uint8_t> texels(rowBytes * desc.Height);
  const auto* rows = static_cast<const std::uint8_t*>(mapped.pData);
  // RowPitch may exceed rowBytes through padding, so rows are copied one by one. A row of 100
  // texels at 32 bits packs into 400 bytes.
  for (UINT y = 0; y < desc.Height; ++y) std::memcpy(texels.data() + y * rowBytes, rows + y * mapped.RowPitch, rowBytes);
  immediate->Unmap(staging.get(), 0);
  return texels;
}
