#pragma once
// Animated film grain, scaled by a strength and faded in by a fade-in amount (0: no grain).

class Context;
class GpuResource;
class Shader;

class GrainEffect {
public:
  GrainEffect() = default;
  ~GrainEffect();
  GrainEffect(const GrainEffect&) = delete;
  GrainEffect& operator=(const GrainEffect&) = delete;

  // seconds: the run time of the program.
  void apply(Context* context, GpuResource* input, GpuResource* output, float seconds);

  float strength = 0.0f;
  float fadeIn = 0.0f;
  Shader* program = nullptr;  // loaded by the PostStack
};
