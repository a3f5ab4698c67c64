#pragma once
// Bloom: the bright parts of the picture extracted at half size, blurred in two passes and
// added back, with intensity and saturation controls for the bloom and for the base picture.

class Adapter;
class Context;
class GpuResource;
class Screen;
class Shader;

class BloomEffect {
public:
  BloomEffect() = default;
  ~BloomEffect();
  BloomEffect(const BloomEffect&) = delete;
  BloomEffect& operator=(const BloomEffect&) = delete;

  void init(Adapter* adapter, const Screen& screen);
  void apply(Context* context, GpuResource* input, GpuResource* output);

  float extractThreshold = 0.0f;
  float bloomIntensity = 0.0f;
  float bloomSaturation = 0.0f;
  float baseIntensity = 0.0f;
  float baseSaturation = 0.0f;
  float blurRadius = 0.0f;
  Shader* extract = nullptr;
  Shader* verticalBlur = nullptr;
  Shader* horizontalBlur = nullptr;
  Shader* combine = nullptr;
  GpuResource* bloomTargetA = nullptr;
  GpuResource* bloomTargetB = nullptr;
};
