#pragma once
// Brightness accumulation: a half-size copy of the picture from which the accumulation pass
// rebuilds it with star streaks of bright light along two angles.

class Adapter;
class Context;
class GpuResource;
class Screen;
class Shader;

class BrightnessAccumulationEffect {
public:
  BrightnessAccumulationEffect() = default;
  ~BrightnessAccumulationEffect();
  BrightnessAccumulationEffect(const BrightnessAccumulationEffect&) = delete;
  BrightnessAccumulationEffect& operator=(const BrightnessAccumulationEffect&) = delete;

  void init(Adapter* adapter, const Screen& screen);
  void apply(Context* context, GpuResource* input, GpuResource* output);

  float radius = 0.0f;
  float intensity = 0.0f;
  float angle1 = 0.0f;
  float angle2 = 0.0f;
  Shader* accumulation = nullptr;
  Shader* copy = nullptr;
  GpuResource* halfSizeTarget = nullptr;
};
