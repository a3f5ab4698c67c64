/*
 * Keeps a staging twin of one texture so that its slices can be read repeatedly without creating a
 * new copy target. The constructor builds the twin, and read refreshes it from the source and
 * hands the rows to a callback. readTexels wraps both for a single use and returns packed bytes.
 */
#include "toolkit/TextureReadback.h"

#include <cstring>

TextureReadback::TextureReadback(Adapter* adapter, const GpuResource* texture)
    : adapter_(adapter), source_(static_cast<ID3D11Texture2D*>(texture->resource.get())) {
  source_->GetDesc(&desc_);
  // Mip and slice counts stay as in the source, since CopyResource requires them to match.
  D3D11_TEXTURE2D_DESC staging = desc_;
  staging.Usage = D3D11_USAGE_STAGING;
  staging.BindFlags = 0;
  staging.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  staging.MiscFlags = 0;
  // An empty staging_ records the failure, and read then returns false.
  if (FAILED(adapter_->device->CreateTexture2D(&staging, nullptr, staging_.put()))) staging_ = {};
}

bool TextureReadback::read(const RowReader& rowReader, UINT slice) {
  if (!staging_ || slice >= desc_.ArraySize) return false;
  ID3D11DeviceContext* immediate = adapter_->immediateContext.get();
  immediate->CopyResource(staging_.get(), source_);
  // Subresources are numbered mip by mip within each slice, so this selects mip 0: slice 2 of a
  // texture with 10 levels is 20.
  const UINT subresource = slice * desc_.MipLevels;
  D3D11_MAPPED_SUBRESOURCE mapped{};
  if (FAILED(immediate->Map(staging_.get(), subresource, D3D11_MAP_READ, 0, &mapped))) return false;
  // An empty callback is allowed; the call then only reports whether the copy could be mapped.
  if (rowReader)
    for (UINT y = 0; y < desc_.Height; ++y)
      rowReader(y, static_cast<const std::uint8_t*>(mapped.pData) + static_cast<std::size_t>(y) * mapped.RowPitch);
  immediate->Unmap(staging_.get(), subresource);
  return true;
}

std::vector<std::uint8_t> readTexels(Adapter* adapter, const GpuResource* texture, UINT slice) {
  TextureReadback readback(adapter, texture);
  const std::size_t rowBytes = static_cast<std::size_t>(readback.width()) * texture->desc.bitsPerElement / 8;
  std::vector<std::uint8_t> texels(rowBytes * readback.height());
  const bool read = readback.read(
      [&](UINT y, const std::uint8_t* row) { std::memcpy(&texels[y * rowBytes], row, rowBytes); }, slice);
  // Clearing keeps a failed read from looking like a texture full of zeros.
  if (!read) texels.clear();
  return texels;
}
