#pragma once
// Frame feedback: the current picture blended with the result of the last frame that applied
// this effect, which is kept in a history target.

#include "engine/GpuResource.h"
#include "engine/ScreenTargets.h"
#include "engine/Shader.h"

#include <memory>

class Adapter;
class Context;
class Screen;

class FeedbackEffect {
public:
  // The history starts cleared to zero.
  // historyTarget and blendTarget.
  static constexpr ScreenTargets kScreenTargets{kFormatRGBA16F, 2};

  void init(Adapter* adapter, const Screen& screen);
  void apply(Context* context, GpuResource* input, GpuResource* output);

  float previousFrameInfluence = 0.0f;
  float currentFrameIntensity = 0.0f;
  // Declared in reverse of their release: feedback, copy, historyTarget, blendTarget.
  std::unique_ptr<GpuResource> blendTarget;
  std::unique_ptr<GpuResource> historyTarget;
  std::unique_ptr<Shader> copy;
  std::unique_ptr<Shader> feedback;
};
