/*
 * Owns the four G-buffer textures and binds them for reading. create may be called again, for
 * instance with a new size, because it releases the old set first; pointers taken from textures
 * before that are then stale.
 */
#include "toolkit/GBuffer.h"

#include "engine/GpuResource.h"
#include "engine/Shader.h"
#include "toolkit/PassSetup.h"

GBuffer::~GBuffer() { deleteTextures(); }

void GBuffer::deleteTextures() {
  for (GpuResource*& texture : textures) {
    delete texture;
    // Cleared so that a repeated call, or the destructor after it, deletes null and not a freed
    // texture.
    texture = nullptr;
  }
}

void GBuffer::create(Adapter* adapter, std::int32_t width, std::int32_t height) {
  deleteTextures();
  GpuResourceDesc desc{};
  desc.flags = kResourceTexture | kResourceRenderTarget | kResourceShaderRead;
  desc.format = kFormatRGBA16F;
  desc.width = width;
  desc.height = height;
  desc.mipLevels = 1;
  desc.arraySize = 1;
  for (GpuResource*& texture : textures) texture = new GpuResource(adapter, desc);
}

void GBuffer::bind(Shader& shader) const {
  // Point sampling returns stored texels, without mixing the normals or depths of neighbouring
  // surfaces.
  SamplerState* pointWrap = passSampler(shader.adapter, kSamplerPointWrap);
  for (std::uint32_t slot = 0; slot < 4; ++slot) shader.setTexture(slot, textures[slot], pointWrap);
}
