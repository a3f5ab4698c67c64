/*
 * Creates a plain single-mip, single-slice texture; the caller owns the result.
 */
#include "tools/headless/NewTexture2D.h"

GpuResource* newTexture2D(Adapter* adapter, std::int32_t width, std::int32_t height, FormatCode format,
                          GpuResourceFlags bind, const void* texels, std::size_t size) {
  GpuResourceDesc desc{};
  // Shader reading is always included, so bind adds just the further uses.
  desc.flags = kResourceTexture | kResourceShaderRead | bind;
  desc.format = format;
  desc.width = width;
  desc.height = height;
  desc.arraySize = 1;
  desc.mipLevels = 1;
  return new GpuResource(adapter, desc, texels, size);
}
