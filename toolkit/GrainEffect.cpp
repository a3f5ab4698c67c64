/*
 * Writes the grain settings and the time to the program's constants, then draws input into output.
 * program must be set from outside before apply, yet this object deletes it.
 */
#include "toolkit/GrainEffect.h"

#include "engine/ConstantBuffer.h"
#include "engine/Shader.h"
#include "toolkit/PostEffectPass.h"

GrainEffect::~GrainEffect() { deletePassObject(program); }

void GrainEffect::apply(Context* context, GpuResource* input, GpuResource* output, float seconds) {
  ConstantBuffer& constants = postConstants(program);
  constants.map();
  constants.setVariable("gStrength", strength);
  constants.setVariable("gFadeIn", fadeIn);
  constants.setVariable("gTime", postEffectTime(seconds));
  constants.unmap();
  setPostTexture(program, 0, input, kSamplerBilinearClampUWrapVW);
  runPostPass(context, program, output);
}
