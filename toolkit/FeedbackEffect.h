#pragma once
// Frame feedback: the current picture blended with the result of the last frame that applied
// this effect, which is kept in a history target.

class Adapter;
class Context;
class GpuResource;
class Screen;
class Shader;

class FeedbackEffect {
public:
  FeedbackEffect() = default;
  ~FeedbackEffect();
  FeedbackEffect(const FeedbackEffect&) = delete;
  FeedbackEffect& operator=(const FeedbackEffect&) = delete;

  // The history starts cleared to zero.
  void init(Adapter* adapter, const Screen& screen);
  void apply(Context* context, GpuResource* input, GpuResource* output);

  float previousFrameInfluence = 0.0f;
  float currentFrameIntensity = 0.0f;
  Shader* feedback = nullptr;
  Shader* copy = nullptr;
  GpuResource* historyTarget = nullptr;
  GpuResource* blendTarget = nullptr;
};
