#pragma once
// A fixed colour grade of the display picture.

#include "engine/GpuResource.h"
#include "engine/Shader.h"

#include <memory>

class Context;

class ColorGradeEffect {
public:
  void apply(Context* context, GpuResource* input, GpuResource* output);

  std::unique_ptr<Shader> program;  // loaded by the PostStack
};
