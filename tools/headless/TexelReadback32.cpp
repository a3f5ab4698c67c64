/*
 * Repacks the bytes from readTexels as 32-bit words in host byte order.
 */
#include "tools/headless/TexelReadback32.h"

#include <cstring>

std::vector<std::uint32_t> readTexels32(Adapter* adapter, GpuResource* texture, UINT slice) {
  const std::vector<std::uint8_t> bytes = readTexels(adapter, texture, slice);
  // Rounds down; an empty readback gives no words.
  std::vector<std::uint32_t> texels(bytes.size() / sizeof(std::uint32_t));
  std::memcpy(texels.data(), bytes.data(), texels.size() * sizeof(std::uint32_t));
  return texels;
}
