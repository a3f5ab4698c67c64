#pragma once
// A shader program: up to six stages, per-stage texture views and samplers bound from slot 0,
// an optional render state and the eight constant-buffer slots filled from reflection.

#include "engine/ConstantBuffer.h"
#include "engine/ConstantBufferReflection.h"
#include "engine/ShaderBlob.h"
#include "engine/ShaderStage.h"
#include "platform/D3D11.h"

#include <cstdint>
#include <memory>
#include <vector>

class Adapter;
class GpuResource;
class RenderState;
class SamplerState;

// The most texture slots of one stage.
constexpr std::uint32_t kMaxShaderViews = 16;

class Shader {
public:
  explicit Shader(Adapter* adapter);
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Creates the stage in the slot of the blob's kind (replacing one there) and reflects its
  // constant buffers. The blob stays with the caller.
  void addStage(const ShaderBlob& blob);

  // Pixel stage: the texture's shader view and the sampler at the slot (texture and sampler
  // register); earlier slots are filled with nulls.
  void setTexture(std::uint32_t slot, GpuResource* texture, SamplerState* sampler);

  ShaderStage* stage(ShaderStageKind kind) const { return stages[static_cast<std::uint32_t>(kind)].get(); }

  // Views and samplers are borrowed from their textures and states.
  std::vector<ID3D11ShaderResourceView*> views[kShaderStageCount];
  std::vector<ID3D11SamplerState*> samplers[kShaderStageCount];
  RenderState* renderState = nullptr;  // null: the adapter's default, owned by the adapter's cache
  // Declared in reverse of their release: the stages, then the constant buffers.
  std::unique_ptr<ConstantBuffer> constantBuffers[kMaxConstantBuffers];
  std::unique_ptr<ShaderStage> stages[kShaderStageCount];
  Adapter* adapter = nullptr;
};
