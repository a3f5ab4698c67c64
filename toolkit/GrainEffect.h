#pragma once
// Animated film grain, scaled by a strength and faded in by a fade-in amount (0: no grain).

#include "engine/GpuResource.h"
#include "engine/Shader.h"

#include <memory>

class Context;

class GrainEffect {
public:
  // seconds: the run time of the program.
  void apply(Context* context, GpuResource* input, GpuResource* output, float seconds);

  float strength = 0.0f;
  float fadeIn = 0.0f;
  std::unique_ptr<Shader> program;  // loaded by the PostStack
};
