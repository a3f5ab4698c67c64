#pragma once
// Bloom: the bright parts of the picture extracted at half size, blurred in two passes and
// added back, with intensity and saturation controls for the bloom and for the base picture.

#include "engine/GpuResource.h"
#include "engine/ScreenTargets.h"
#include "engine/Shader.h"

#include <memory>

class Adapter;
class Context;
class Screen;

class BloomEffect {
public:
  // bloomTargetA and bloomTargetB.
  static constexpr ScreenTargets kScreenTargets{kFormatRGBA8, 2, kHalfSize};

  void init(Adapter* adapter, const Screen& screen);
  void apply(Context* context, GpuResource* input, GpuResource* output);

  float extractThreshold = 0.0f;
  float bloomIntensity = 0.0f;
  float bloomSaturation = 0.0f;
  float baseIntensity = 0.0f;
  float baseSaturation = 0.0f;
  float blurRadius = 0.0f;
  // Declared in reverse of their release: extract, verticalBlur, horizontalBlur, combine, bloomTargetA,
  // bloomTargetB.
  std::unique_ptr<GpuResource> bloomTargetB;
  std::unique_ptr<GpuResource> bloomTargetA;
  std::unique_ptr<Shader> combine;
  std::unique_ptr<Shader> horizontalBlur;
  std::unique_ptr<Shader> verticalBlur;
  std::unique_ptr<Shader> extract;
};
