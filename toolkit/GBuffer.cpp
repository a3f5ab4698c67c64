/*
 * Creates the four G-buffer textures at the screen size and hands them to programs as pixel
 * inputs; create must have run before bind.
 */
#include "toolkit/GBuffer.h"

#include "engine/GpuResource.h"
#include "engine/Shader.h"
#include "toolkit/PassSetup.h"

#include <string>

void GBuffer::create(Adapter* adapter, std::int32_t width, std::int32_t height) {
  // All four go before the first new one is made, so a resize does not hold both sets; raw
  // pointers taken from textures earlier end here.
  for (std::unique_ptr<GpuResource>& texture : textures) texture.reset();
  GpuResourceDesc desc{};
  desc.flags = kResourceTexture | kResourceRenderTarget | kResourceShaderRead;
  desc.format = kScreenTargets.format;
  desc.width = kScreenTargets.width(width);
  desc.height = kScreenTargets.height(height);
  desc.mipLevels = 1;
  desc.arraySize = 1;
  for (int i = 0; i < kTextureCount; ++i) {
    textures[i] = std::make_unique<GpuResource>(adapter, desc);
    textures[i]->setName("G-buffer texture " + std::to_string(i));
  }
}

void GBuffer::bind(Shader& shader) const {
  SamplerState* pointWrap = passSampler(shader.adapter, kSamplerPointWrap);
  for (int slot = 0; slot < kTextureCount; ++slot)
    shader.setTexture(static_cast<std::uint32_t>(slot), textures[slot].get(), pointWrap);
}
