#pragma once
// Reads mip 0 of one array slice (a cube's face) of a 2D texture back to the CPU through a
// staging texture made once.

#include "engine/Adapter.h"
#include "engine/GpuResource.h"

#include <cstdint>
#include <functional>

class TextureReadback {
public:
  // Receives row y of the texels, as the texture's format lays them out.
  using RowReader = std::function<void(UINT y, const std::uint8_t* texels)>;

  TextureReadback(Adapter* adapter, GpuResource* texture);
  ~TextureReadback();
  TextureReadback(const TextureReadback&) = delete;
  TextureReadback& operator=(const TextureReadback&) = delete;

  // Copies the texture's current contents out, waits for them and hands each row of the slice to
  // rowReader (none: only waits). False when the staging texture cannot be made or mapped.
  bool read(const RowReader& rowReader = {}, UINT slice = 0);

  UINT width() const { return desc_.Width; }
  UINT height() const { return desc_.Height; }
  DXGI_FORMAT format() const { return desc_.Format; }

private:
  Adapter* adapter_;
  ID3D11Texture2D* source_;
  D3D11_TEXTURE2D_DESC desc_{};
  ID3D11Texture2D* staging_ = nullptr;
};
