#pragma once
// A shader program: up to six stages, per-stage texture views and samplers bound from slot 0,
// an optional render state and the eight constant-buffer slots filled from reflection.

#include "engine/ConstantBufferReflection.h"
#include "engine/ShaderBlob.h"
#include "platform/D3D11.h"

#include <cstdint>
#include <vector>

class Adapter;
class ConstantBuffer;
class GpuResource;
class RenderState;
class SamplerState;
class ShaderStage;

// The most texture slots of one stage.
constexpr std::uint32_t kMaxShaderViews = 16;

class Shader {
public:
  explicit Shader(Adapter* adapter);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Creates the stage in the slot of the blob's kind (replacing one there) and reflects its
  // constant buffers. The blob stays with the caller.
  void addStage(const ShaderBlob& blob);

  // Pixel stage: the texture's shader view and the sampler at the slot (texture and sampler
  // register); earlier slots are filled with nulls.
  void setTexture(std::uint32_t slot, GpuResource* texture, SamplerState* sampler);

  ShaderStage* stage(ShaderStageKind kind) const { return stages[static_cast<std::uint32_t>(kind)]; }

  std::vector<ID3D11ShaderResourceView*> views[kShaderStageCount];
  std::vector<ID3D11SamplerState*> samplers[kShaderStageCount];
  RenderState* renderState = nullptr;  // null: the adapter's default
  ShaderStage* stages[kShaderStageCount] = {};
  ConstantBuffer* constantBuffers[kMaxConstantBuffers] = {};
  Adapter* adapter = nullptr;
};
