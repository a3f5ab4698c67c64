#pragma once
// Depth of field: a circle of confusion from the depth buffer and a thin-lens model, a
// two-pass hexagonal blur, and a mix of the sharp and the blurred picture by the circle.

#include "engine/GpuResource.h"
#include "engine/ScreenTargets.h"
#include "engine/Shader.h"

#include <memory>

class Adapter;
class Context;
class Screen;

class DepthOfFieldEffect {
public:
  // blurTarget1, blurTarget2, circleOfConfusionTarget and blurredTarget.
  static constexpr ScreenTargets kScreenTargets{kFormatRGBA16F, 4};

  void init(Adapter* adapter, const Screen& screen);
  // A focus distance equal to the focal length, or a zero near or far plane, is a programming
  // error (the lens terms divide by them).
  void apply(Context* context, GpuResource* input, GpuResource* output, GpuResource* depth, float nearPlane,
             float farPlane);

  float focalLength = 0.0f;
  float focusDistance = 0.0f;
  float aperture = 0.0f;
  // Declared in reverse of their release: hexBlurPass0, hexBlurPass1, circleOfConfusion, combine,
  // blurTarget1, blurTarget2, circleOfConfusionTarget, blurredTarget.
  std::unique_ptr<GpuResource> blurredTarget;
  std::unique_ptr<GpuResource> circleOfConfusionTarget;
  std::unique_ptr<GpuResource> blurTarget2;
  std::unique_ptr<GpuResource> blurTarget1;
  std::unique_ptr<Shader> combine;
  std::unique_ptr<Shader> circleOfConfusion;
  std::unique_ptr<Shader> hexBlurPass1;
  std::unique_ptr<Shader> hexBlurPass0;
};
