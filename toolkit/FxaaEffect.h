#pragma once
// Anti-aliasing of the display picture: edges found by luma contrast are blended along their
// direction.

class Adapter;
class Context;
class GpuResource;
class Shader;

class FxaaEffect {
public:
  FxaaEffect() = default;
  ~FxaaEffect();
  FxaaEffect(const FxaaEffect&) = delete;
  FxaaEffect& operator=(const FxaaEffect&) = delete;

  void init(Adapter* adapter);
  void apply(Context* context, GpuResource* input, GpuResource* output);

  Shader* program = nullptr;
};
