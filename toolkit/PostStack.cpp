/*
 * Chains the post effects queued for a frame, each reading what the one before it drew. push
 * copies entries into the queue; apply walks it, picks the input and output of each entry and
 * leaves the drawing to applyEntry, which loads the parameters into the effect object and runs it.
 * The effect objects and the two intermediate targets are shared by all entries. init must come
 * before the first push, since the queue has no slots until then.
 */
#include "toolkit/PostStack.h"

#include "engine/Camera.h"
#include "engine/GpuResource.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Timer.h"
#include "toolkit/GBuffer.h"
#include "toolkit/PostEffectPass.h"

PostStack& PostStack::instance() {
  static PostStack stack;
  return stack;
}

void PostStack::init(Adapter* adapter, const Screen& screen, const Camera& camera) {
  // The queue gets its full length here; push overwrites slots and never grows it.
  queue.assign(kQueueSize, PostEffectEntry{});
  depthOfField.init(adapter, screen);
  fxaa.init(adapter);
  toneMapping.init(adapter);
  ambientOcclusion.init(adapter, screen, camera.fieldOfView, camera.farPlane);
  bloom.init(adapter, screen);
  feedback.init(adapter, screen);
  brightnessAccumulation.init(adapter, screen);
  grain.program = loadPassProgram(adapter, "grain", "VS", "PS");
  vhs.program = loadPassProgram(adapter, "vhs", "VS", "PS");
  colorGrade.program = loadPassProgram(adapter, "colorGrade", "VS", "PS");
  pingTarget = createScreenTarget(adapter, screen, kScreenTargets);
  pongTarget = createScreenTarget(adapter, screen, kScreenTargets);
}

// Effects that declare no targets of their own, such as Fxaa or Grain, are absent. An effect that
// gains some has to be added here to be reported.
std::vector<ScreenTargets> PostStack::screenTargets() {
  return {kScreenTargets,
          DepthOfFieldEffect::kScreenTargets,
          SsaoEffect::kScreenTargets,
          BloomEffect::kScreenTargets,
          FeedbackEffect::kScreenTargets,
          BrightnessAccumulationEffect::kScreenTargets};
}

void PostStack::push(const PostEffectEntry& entry) {
  KX_CHECK(queueCount >= 0 && queueCount < static_cast<std::int32_t>(queue.size()),
           "post-processing queue full: more than 10 entries before apply");
  queue[static_cast<std::size_t>(queueCount)] = entry;
  ++queueCount;
}

void PostStack::apply(Context* context, GpuResource* source, GpuResource* finalTarget, const GBuffer& gBuffer,
                      GpuResource* depth, const Camera& camera) {
  // With an empty queue the loop does not run, so finalTarget is left untouched and source is not
  // copied to it.
  const std::int32_t n = queueCount;
  GpuResource* input = source;
  for (std::int32_t i = 0; i < n; ++i) {
    const PostEffectEntry& entry = queue[static_cast<std::size_t>(i)];
    // The two targets alternate so that no entry reads the texture it draws to. Four entries run
    // source to pong, pong to ping, ping to pong and pong to finalTarget; a single entry goes
    // straight from source to finalTarget.
    GpuResource* output = i == n - 1 ? finalTarget : (i % 2 == 0 ? pongTarget.get() : pingTarget.get());
    // Feedback always blends the chain's own source with its history.
    GpuResource* entryInput = entry.type == PostEffectType::Feedback ? source : input;
    applyEntry(context, entry, entryInput, output, gBuffer, depth, camera);
    input = output;
  }
  // Entries last for one apply, so a scene has to push its effects again each frame.
  queueCount = 0;
}

void PostStack::applyEntry(Context* context, const PostEffectEntry& entry, GpuResource* input, GpuResource* output,
                           const GBuffer& gBuffer, GpuResource* depth, const Camera& camera) {
  const float seconds = static_cast<float>(globalTimer.total);
  // Each case assigns the parameters right before its apply, so two entries of one type in the
  // same queue draw with their own values. The assigned values stay in the effect object
  // afterwards.
  switch (entry.type) {
    case PostEffectType::DepthOfField:
      depthOfField.focalLength = entry.param1;
      depthOfField.focusDistance = entry.param2;
      depthOfField.aperture = entry.param3;
      depthOfField.apply(context, input, output, depth, camera.nearPlane, camera.farPlane);
      break;
    case PostEffectType::Fxaa:
      fxaa.apply(context, input, output);
      break;
    case PostEffectType::ToneMapping:
      toneMapping.exposure = entry.param1;
      toneMapping.apply(context, input, output);
      break;
    case PostEffectType::Ssao:
      ambientOcclusion.occlusionRadius = entry.param1;
      // The end of the fade comes before its start in the parameter order.
      ambientOcclusion.fadeEnd = entry.param2;
      ambientOcclusion.fadeStart = entry.param3;
      ambientOcclusion.power = entry.param4;
      // Only the projection is passed anew with each call; the field of view and far plane were
      // handed over in init.
      ambientOcclusion.apply(context, input, gBuffer.textures[1].get(), output, camera.projection);
      break;
    case PostEffectType::Bloom:
      // Bloom is the one type that uses all six parameters.
      bloom.extractThreshold = entry.param1;
      bloom.bloomIntensity = entry.param2;
      bloom.bloomSaturation = entry.param3;
      bloom.baseIntensity = entry.param4;
      bloom.baseSaturation = entry.param5;
      bloom.blurRadius = entry.param6;
      bloom.apply(context, input, output);
      break;
    case PostEffectType::Feedback:
      feedback.previousFrameInfluence = entry.param1;
      feedback.currentFrameIntensity = entry.param2;
      feedback.apply(context, input, output);
      break;
    case PostEffectType::BrightnessAccumulation:
      brightnessAccumulation.radius = entry.param1;
      brightnessAccumulation.intensity = entry.param2;
      brightnessAccumulation.angle1 = entry.param3;
      brightnessAccumulation.angle2 = entry.param4;
      brightnessAccumulation.apply(context, input, output);
      break;
    case PostEffectType::Grain:
      grain.strength = entry.param1;
      grain.fadeIn = entry.param2;
      // Grain and Vhs are animated, so they also receive the running time.
      grain.apply(context, input, output, seconds);
      break;
    case PostEffectType::Vhs:
      vhs.strength = entry.param1;
      vhs.desync = entry.param2;
      vhs.apply(context, input, output, seconds);
      break;
    case PostEffectType::ColorGrade:
      // Like Fxaa, this type ignores the entry's parameters.
      colorGrade.apply(context, input, output);
      break;
    default:
      break;  // draws nothing; its output still becomes the next input
  }
}
