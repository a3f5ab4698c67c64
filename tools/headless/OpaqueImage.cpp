/*
 * Turns a texture's four-byte texels into image pixels, or fails the tool.
 */
#include "tools/headless/OpaqueImage.h"

#include "tools/headless/TexelReadback32.h"
#include "tools/toolsupport/ToolError.h"

#include <cstring>
#include <string>

datagen::RgbaImage readOpaqueImage(Adapter* adapter, GpuResource* texture, const char* what) {
  const std::vector<std::uint32_t> texels = readTexels32(adapter, texture);
  if (texels.empty()) datagen::toolFailure(std::string("cannot read ") + what + " back");
  datagen::RgbaImage image(texture->desc.width, texture->desc.height);
  std::memcpy(image.pixels.data(), texels.data(), image.pixels.size());
  // Alpha is the last of each pixel's four bytes, so this sets bytes 3, 7, 11 and so on.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}
