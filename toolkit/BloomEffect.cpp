/*
 * Turns one input picture into one output in four passes. The extract pass fills bloomTargetA, the
 * vertical blur goes from A to B, the horizontal blur goes from B back to A, and the combine pass
 * reads the input again together with A. The programs and targets come from init, so it has to run
 * before apply. The settings are read from the fields on every apply, so a change shows in the
 * next call.
 */
#include "toolkit/BloomEffect.h"

#include "engine/ConstantBuffer.h"
#include "engine/GpuResource.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "toolkit/PostEffectPass.h"

void BloomEffect::init(Adapter* adapter, const Screen& screen) {
  extract = loadPassProgram(adapter, "bloom", "VS", "PSExtract");
  verticalBlur = loadPassProgram(adapter, "bloomBlur", "VS", "PSVertical");
  horizontalBlur = loadPassProgram(adapter, "bloomBlur", "VS", "PSHorizontal");
  combine = loadPassProgram(adapter, "bloom", "VS", "PSBloom");
  // Two targets are needed because each blur pass reads one while it writes the other.
  bloomTargetA = createScreenTarget(adapter, screen, kScreenTargets);
  bloomTargetB = createScreenTarget(adapter, screen, kScreenTargets);
}

void BloomEffect::apply(Context* context, GpuResource* input, GpuResource* output) {
  ConstantBuffer& extractConstants = postConstants(extract.get());
  extractConstants.map();
  extractConstants.setVariable("gExtractThreshold", extractThreshold);
  extractConstants.unmap();
  ConstantBuffer& combineConstants = postConstants(combine.get());
  combineConstants.map();
  combineConstants.setVariable("gBloomIntensity", bloomIntensity);
  combineConstants.setVariable("gBloomSaturation", bloomSaturation);
  combineConstants.setVariable("gBaseIntensity", baseIntensity);
  combineConstants.setVariable("gBaseSaturation", baseSaturation);
  combineConstants.unmap();

  setPostTexture(extract.get(), 0, input, kSamplerBilinearWrap);
  runPostPass(context, extract.get(), bloomTargetA.get());

  const auto blur = [&](Shader* program, GpuResource* from, GpuResource* to) {
    ConstantBuffer& constants = postConstants(program);
    constants.map();
    constants.setVariable("gBloomRadius", blurRadius);
    constants.unmap();
    // Clamping keeps samples past the border from picking up the opposite edge, as wrapping would.
    setPostTexture(program, 0, from, kSamplerBilinearClamp);
    runPostPass(context, program, to);
  };
  blur(verticalBlur.get(), bloomTargetA.get(), bloomTargetB.get());
  // Overwrites the extracted picture, so bloomTargetA holds the finished blur that combine reads.
  blur(horizontalBlur.get(), bloomTargetB.get(), bloomTargetA.get());

  setPostTexture(combine.get(), 0, input, kSamplerPointWrap);
  // Bilinear filtering smooths the half-size bloom when it is enlarged.
  setPostTexture(combine.get(), 1, bloomTargetA.get(), kSamplerBilinearWrap);
  runPostPass(context, combine.get(), output);
}
