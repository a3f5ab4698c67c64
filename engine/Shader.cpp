/*
 * Fills a shader's stage slots from compiled blobs, and its pixel-stage view and sampler lists
 * from textures and sampler states.
 */
#include "engine/Shader.h"

#include "engine/ConstantBuffer.h"
#include "engine/GpuResource.h"
#include "engine/Log.h"
#include "engine/SamplerState.h"
#include "engine/ShaderStage.h"

Shader::Shader(Adapter* owner) : adapter(owner) {}

void Shader::addStage(const ShaderBlob& blob) {
  KX_CHECK(adapter != nullptr, "shader without adapter");
  // ShaderStageKind::None is 6 and stops here, before it could index past the six slots.
  KX_CHECK(static_cast<std::uint32_t>(blob.stage) < kShaderStageCount, "shader stage kind outside 0-5");
  stages[static_cast<std::uint32_t>(blob.stage)] = std::make_unique<ShaderStage>(adapter, blob);
  reflectConstantBuffers(adapter, blob, constantBuffers);
}

void Shader::setTexture(std::uint32_t slot, GpuResource* texture, SamplerState* sampler) {
  KX_CHECK(slot < kMaxShaderViews, "texture slot above 15");
  KX_CHECK(texture && sampler, "texture bound without a texture or a sampler");
  const std::uint32_t pixel = static_cast<std::uint32_t>(ShaderStageKind::Pixel);
  // The list only grows: slot 3 on an empty one makes four entries, 0 to 2 null, and later calls
  // for lower slots keep the rest.
  if (views[pixel].size() < slot + 1) views[pixel].resize(slot + 1, nullptr);
  views[pixel][slot] = texture->shaderResourceView();
  if (samplers[pixel].size() < slot + 1) samplers[pixel].resize(slot + 1, nullptr);
  samplers[pixel][slot] = sampler->sampler.get();
}
