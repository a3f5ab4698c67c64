#pragma once
// Animated tape distortion: wobbling lines, colour bleed and noise of a strength (0: none), and
// a vertical roll of a desync amount.

#include "engine/GpuResource.h"
#include "engine/Shader.h"

#include <memory>

class Context;

class VhsEffect {
public:
  // seconds: the run time of the program.
  void apply(Context* context, GpuResource* input, GpuResource* output, float seconds);

  float desync = 0.0f;
  float strength = 0.0f;
  std::unique_ptr<Shader> program;  // loaded by the PostStack
};
