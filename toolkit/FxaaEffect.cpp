/*
 * Loads the "fxaa" program in init; each later apply binds the input at slot 0 with bilinear
 * sampling and draws one pass into output.
 */
#include "toolkit/FxaaEffect.h"

#include "engine/Adapter.h"
#include "engine/Shader.h"
#include "toolkit/PostEffectPass.h"

void FxaaEffect::init(Adapter* adapter) {
  program = loadPassProgram(adapter, "fxaa", "mainVS", "mainPS");
  program->renderState = adapter->getRenderState(defaultRenderStateDesc());
}

void FxaaEffect::apply(Context* context, GpuResource* input, GpuResource* output) {
  setPostTexture(program.get(), 0, input, kSamplerBilinearWrap);
  runPostPass(context, program.get(), output);
}
