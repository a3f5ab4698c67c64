/*
 * Draws one pass from input to output; program must be set before apply runs.
 */
#include "toolkit/ColorGradeEffect.h"

#include "engine/Shader.h"
#include "toolkit/PostEffectPass.h"

void ColorGradeEffect::apply(Context* context, GpuResource* input, GpuResource* output) {
  setPostTexture(program.get(), 0, input, kSamplerPointWrap);
  runPostPass(context, program.get(), output);
}
