/*
 * Blends the input with the picture kept from the previous call, then copies the result both to
 * the output and into historyTarget for the next call. Because each call feeds the next, an extra
 * apply within a frame advances the feedback one more step.
 */
#include "toolkit/FeedbackEffect.h"

#include "engine/Adapter.h"
#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/RenderTargetSet.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "toolkit/PostEffectPass.h"

void FeedbackEffect::init(Adapter* adapter, const Screen& screen) {
  feedback = loadPassProgram(adapter, "feedback", "VS", "PS");
  copy = loadPassProgram(adapter, "copy", "VS", "PS");
  historyTarget = createScreenTarget(adapter, screen, kScreenTargets);
  blendTarget = createScreenTarget(adapter, screen, kScreenTargets);
  // The first feedback frame reads the history: give it defined contents.
  adapter->context->bindTargets(RenderTargetSet(kClearColor, 0x00000000, historyTarget.get(), nullptr, 0));
  // Direct3D 11 does not let a texture be read while it is bound as a render target, so the
  // history is released here.
  adapter->context->unbindTargets();
}

void FeedbackEffect::apply(Context* context, GpuResource* input, GpuResource* output) {
  ConstantBuffer& constants = postConstants(feedback.get());
  constants.map();
  constants.setVariable("gPreviousFrameInfluence", previousFrameInfluence);
  constants.setVariable("gCurrentFrameIntensity", currentFrameIntensity);
  constants.unmap();
  setPostTexture(feedback.get(), 0, input, kSamplerPointWrap);
  setPostTexture(feedback.get(), 1, historyTarget.get(), kSamplerPointWrap);
  // Goes to blendTarget because historyTarget is being read in this same pass.
  runPostPass(context, feedback.get(), blendTarget.get());

  setPostTexture(copy.get(), 0, blendTarget.get(), kSamplerPointWrap);
  runPostPass(context, copy.get(), output);
  // Uses the texture set for the previous copy, and must follow the blend, which still needs the
  // old history.
  runPostPass(context, copy.get(), historyTarget.get());
}
