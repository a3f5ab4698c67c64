/*
 * Shrinks the input into halfSizeTarget, then runs the accumulation pass from that copy to the
 * output. The targets and programs come from init, which has to run first.
 */
#include "toolkit/BrightnessAccumulationEffect.h"

#include "engine/ConstantBuffer.h"
#include "engine/GpuResource.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "toolkit/PostEffectPass.h"

void BrightnessAccumulationEffect::init(Adapter* adapter, const Screen& screen) {
  accumulation = loadPassProgram(adapter, "brightnessAccumulation", "VS", "PS");
  copy = loadPassProgram(adapter, "copy", "VS", "PS");
  halfSizeTarget = createScreenTarget(adapter, screen, kScreenTargets);
}

void BrightnessAccumulationEffect::apply(Context* context, GpuResource* input, GpuResource* output) {
  // Bilinear sampling blends neighbouring input pixels as the picture shrinks.
  setPostTexture(copy.get(), 0, input, kSamplerBilinearWrap);
  runPostPass(context, copy.get(), halfSizeTarget.get());

  ConstantBuffer& constants = postConstants(accumulation.get());
  constants.map();
  constants.setVariable("gRadius", radius);
  constants.setVariable("gIntensity", intensity);
  constants.setVariable("gAngle1", angle1);
  constants.setVariable("gAngle2", angle2);
  constants.unmap();
  // The accumulation pass is given the copy and not the input, so the copy must be drawn first and
  // the output has no finer detail than half size.
  setPostTexture(accumulation.get(), 0, halfSizeTarget.get(), kSamplerBilinearClamp);
  runPostPass(context, accumulation.get(), output);
}
