/*
 * Writes the strength, desync and time constants, binds the input to slot 0 and draws one pass
 * into the output; the program must be loaded before apply.
 */
#include "toolkit/VhsEffect.h"

#include "engine/ConstantBuffer.h"
#include "engine/Shader.h"
#include "toolkit/PostEffectPass.h"

void VhsEffect::apply(Context* context, GpuResource* input, GpuResource* output, float seconds) {
  ConstantBuffer& constants = postConstants(program.get());
  constants.map();
  constants.setVariable("gStrength", strength);
  constants.setVariable("gDesync", desync);
  constants.setVariable("gTime", postEffectTime(seconds));
  constants.unmap();
  setPostTexture(program.get(), 0, input, kSamplerBilinearClampUWrapVW);
  runPostPass(context, program.get(), output);
}
