#pragma once
// Exposure tone mapping of the HDR picture into display values, display encoding included.

#include "engine/GpuResource.h"
#include "engine/Shader.h"

#include <memory>

class Adapter;
class Context;

class ToneMappingEffect {
public:
  void init(Adapter* adapter);
  void apply(Context* context, GpuResource* input, GpuResource* output);

  float exposure = 0.0f;
  std::unique_ptr<Shader> program;
};
