#pragma once
// Reads mip 0 of one array slice (a cube's face) of a 2D texture back to the CPU through a
// staging texture made once.

#include "engine/Adapter.h"
#include "engine/GpuResource.h"
#include "platform/D3D11Ref.h"

#include <cstdint>
#include <functional>
#include <vector>

class TextureReadback {
public:
  // Receives row y of the texels, as the texture's format lays them out.
  using RowReader = std::function<void(UINT y, const std::uint8_t* texels)>;

  TextureReadback(Adapter* adapter, const GpuResource* texture);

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
  D3D11Ref<ID3D11Texture2D> staging_;
};

// The texels of one array slice of a texture, rows packed, as its format lays them out; empty
// when they cannot be read back. Waits for the draws into the texture.
std::vector<std::uint8_t> readTexels(Adapter* adapter, const GpuResource* texture, UINT slice = 0);
