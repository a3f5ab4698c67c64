#pragma once
// Four-byte texels read back as words, for comparing pixels in tests and tools.

#include "toolkit/TextureReadback.h"

// The texels of a four-byte-per-texel texture (of one array slice) in row order, each as its
// bytes read little end first (0xAABBGGRR for RGBA8); empty when the texture cannot be read back.
std::vector<std::uint32_t> readTexels32(Adapter* adapter, GpuResource* texture, UINT slice = 0);
