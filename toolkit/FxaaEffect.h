#pragma once
// Anti-aliasing of the display picture: edges found by luma contrast are blended along their
// direction.

#include "engine/GpuResource.h"
#include "engine/Shader.h"

#include <memory>

class Adapter;
class Context;

class FxaaEffect {
public:
  void init(Adapter* adapter);
  void apply(Context* context, GpuResource* input, GpuResource* output);

  std::unique_ptr<Shader> program;
};
