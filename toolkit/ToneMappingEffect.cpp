/*
 * Draws one post pass that maps the input picture to the output through the "toneMapping" program,
 * with the exposure as its only constant set here. Call init first, since it makes the program
 * apply uses.
 */
#include "toolkit/ToneMappingEffect.h"

#include "engine/Adapter.h"
#include "engine/ConstantBuffer.h"
#include "engine/Shader.h"
#include "toolkit/PostEffectPass.h"

void ToneMappingEffect::init(Adapter* adapter) {
  program = loadPassProgram(adapter, "toneMapping", "mainVS", "mainPS");
  program->renderState = adapter->getRenderState(defaultRenderStateDesc());
}

void ToneMappingEffect::apply(Context* context, GpuResource* input, GpuResource* output) {
  ConstantBuffer& constants = postConstants(program.get());
  constants.map();
  // Written between map and unmap, before the pass draws with it.
  constants.setVariable("gExposure", exposure);
  constants.unmap();
  setPostTexture(program.get(), 0, input, kSamplerBilinearWrap);
  runPostPass(context, program.get(), output);
}
