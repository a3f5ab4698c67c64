#pragma once
// The 2D textures the headless programs draw into and read from.

#include "engine/GpuResource.h"

#include <cstddef>
#include <cstdint>

// A new shader-readable 2D texture of one mip level, also bound as bind says (render target,
// depth-stencil or 0), optionally with texels (rows of width texels, size bytes).
GpuResource* newTexture2D(Adapter* adapter, std::int32_t width, std::int32_t height, FormatCode format,
                          GpuResourceFlags bind, const void* texels = nullptr, std::size_t size = 0);
