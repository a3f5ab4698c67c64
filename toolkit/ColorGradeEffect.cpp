/*
 * Draws input to output in one pass; program must be set before apply, and the destructor deletes
 * it.
 */
#include "toolkit/ColorGradeEffect.h"

#include "engine/Shader.h"
#include "toolkit/PostEffectPass.h"

ColorGradeEffect::~ColorGradeEffect() { deletePassObject(program); }

void ColorGradeEffect::apply(Context* context, GpuResource* input, GpuResource* output) {
  setPostTexture(program, 0, input, kSamplerPointWrap);
  runPostPass(context, program, output);
}
