#pragma once
// Animated tape distortion: wobbling lines, colour bleed and noise of a strength (0: none), and
// a vertical roll of a desync amount.

class Context;
class GpuResource;
class Shader;

class VhsEffect {
public:
  VhsEffect() = default;
  ~VhsEffect();
  VhsEffect(const VhsEffect&) = delete;
  VhsEffect& operator=(const VhsEffect&) = delete;

  // seconds: the run time of the program.
  void apply(Context* context, GpuResource* input, GpuResource* output, float seconds);

  float desync = 0.0f;
  float strength = 0.0f;
  Shader* program = nullptr;  // loaded by the PostStack
};
