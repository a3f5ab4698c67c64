#pragma once
// Brightness accumulation: a half-size copy of the picture from which the accumulation pass
// rebuilds it with star streaks of bright light along two angles.

#include "engine/GpuResource.h"
#include "engine/ScreenTargets.h"
#include "engine/Shader.h"

#include <memory>

class Adapter;
class Context;
class Screen;

class BrightnessAccumulationEffect {
public:
  // halfSizeTarget.
  static constexpr ScreenTargets kScreenTargets{kFormatRGBA16F, 1, kHalfSize};

  void init(Adapter* adapter, const Screen& screen);
  void apply(Context* context, GpuResource* input, GpuResource* output);

  float radius = 0.0f;
  float intensity = 0.0f;
  float angle1 = 0.0f;
  float angle2 = 0.0f;
  // Declared in reverse of their release: accumulation, copy, halfSizeTarget.
  std::unique_ptr<GpuResource> halfSizeTarget;
  std::unique_ptr<Shader> copy;
  std::unique_ptr<Shader> accumulation;
};
