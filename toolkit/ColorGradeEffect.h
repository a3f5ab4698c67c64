#pragma once
// A fixed colour grade of the display picture.

class Context;
class GpuResource;
class Shader;

class ColorGradeEffect {
public:
  ColorGradeEffect() = default;
  ~ColorGradeEffect();
  ColorGradeEffect(const ColorGradeEffect&) = delete;
  ColorGradeEffect& operator=(const ColorGradeEffect&) = delete;

  void apply(Context* context, GpuResource* input, GpuResource* output);

  Shader* program = nullptr;  // loaded by the PostStack
};
