#pragma once
// Exposure tone mapping of the HDR picture into display values, display encoding included.

class Adapter;
class Context;
class GpuResource;
class Shader;

class ToneMappingEffect {
public:
  ToneMappingEffect() = default;
  ~ToneMappingEffect();
  ToneMappingEffect(const ToneMappingEffect&) = delete;
  ToneMappingEffect& operator=(const ToneMappingEffect&) = delete;

  void init(Adapter* adapter);
  void apply(Context* context, GpuResource* input, GpuResource* output);

  float exposure = 0.0f;
  Shader* program = nullptr;
};
