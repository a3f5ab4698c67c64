#pragma once
// The process-wide post-processing chain: ten effects, a queue of up to ten entries pushed by
// the current scene each frame, and two full-size float targets through which apply chains
// the queued effects from the scene's picture to the final target.

#include "toolkit/BloomEffect.h"
#include "toolkit/BrightnessAccumulationEffect.h"
#include "toolkit/ColorGradeEffect.h"
#include "toolkit/DepthOfFieldEffect.h"
#include "toolkit/FeedbackEffect.h"
#include "toolkit/FxaaEffect.h"
#include "toolkit/GrainEffect.h"
#include "toolkit/PostEffectEntry.h"
#include "toolkit/SsaoEffect.h"
#include "toolkit/ToneMappingEffect.h"
#include "toolkit/VhsEffect.h"

#include <cstdint>
#include <memory>
#include <vector>

class Adapter;
class Camera;
class Context;
class GBuffer;
class GpuResource;
class Screen;

class PostStack {
public:
  static constexpr std::int32_t kQueueSize = 10;

  // The one process-wide stack, made on first use and destroyed at process exit.
  static PostStack& instance();

  // Once: sizes the queue, sets up the effects and makes the chain targets. Of the camera only
  // the field of view and far plane are used (by the ambient occlusion, which draws 78 numbers
  // of the shared generator).
  void init(Adapter* adapter, const Screen& screen, const Camera& camera);

  // pingTarget and pongTarget.
  static constexpr ScreenTargets kScreenTargets{kFormatRGBA16F, 2};
  // Those and the effects' targets.
  static std::vector<ScreenTargets> screenTargets();

  // Copies the entry to the end of the queue. A push beyond the tenth entry since the last
  // apply is a programming error.
  void push(const PostEffectEntry& entry);

  // Runs the queued entries in order, the first reading source and the last writing finalTarget,
  // and empties the queue.
  void apply(Context* context, GpuResource* source, GpuResource* finalTarget, const GBuffer& gBuffer,
             GpuResource* depth, const Camera& camera);

  DepthOfFieldEffect depthOfField;
  FxaaEffect fxaa;
  ToneMappingEffect toneMapping;
  SsaoEffect ambientOcclusion;
  BloomEffect bloom;
  FeedbackEffect feedback;
  BrightnessAccumulationEffect brightnessAccumulation;
  GrainEffect grain;
  VhsEffect vhs;
  ColorGradeEffect colorGrade;
  // Declared in reverse of their release: pingTarget, pongTarget, the queue, then the effects.
  std::vector<PostEffectEntry> queue;
  std::int32_t queueCount = 0;
  std::unique_ptr<GpuResource> pongTarget;
  std::unique_ptr<GpuResource> pingTarget;

private:
  void applyEntry(Context* context, const PostEffectEntry& entry, GpuResource* input, GpuResource* output,
                  const GBuffer& gBuffer, GpuResource* depth, const Camera& camera);
};
