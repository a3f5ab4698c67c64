#pragma once
// Depth of field: a circle of confusion from the depth buffer and a thin-lens model, a
// two-pass hexagonal blur, and a mix of the sharp and the blurred picture by the circle.

class Adapter;
class Context;
class GpuResource;
class Screen;
class Shader;

class DepthOfFieldEffect {
public:
  DepthOfFieldEffect() = default;
  ~DepthOfFieldEffect();
  DepthOfFieldEffect(const DepthOfFieldEffect&) = delete;
  DepthOfFieldEffect& operator=(const DepthOfFieldEffect&) = delete;

  void init(Adapter* adapter, const Screen& screen);
  // A focus distance equal to the focal length, or a zero near or far plane, is a programming
  // error (the lens terms divide by them).
  void apply(Context* context, GpuResource* input, GpuResource* output, GpuResource* depth, float nearPlane,
             float farPlane);

  float focalLength = 0.0f;
  float focusDistance = 0.0f;
  float aperture = 0.0f;
  Shader* hexBlurPass0 = nullptr;
  Shader* hexBlurPass1 = nullptr;
  Shader* circleOfConfusion = nullptr;
  Shader* combine = nullptr;
  GpuResource* blurTarget1 = nullptr;
  GpuResource* blurTarget2 = nullptr;
  GpuResource* circleOfConfusionTarget = nullptr;
  GpuResource* blurredTarget = nullptr;
};
