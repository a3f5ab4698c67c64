/*
 * Runs one full-screen pass: the caller fills postConstants and binds its inputs with
 * setPostTexture, then runPostPass clears and binds the outputs and draws.
 */
#include "toolkit/PostEffectPass.h"

#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/Log.h"
#include "engine/RenderTargetSet.h"
#include "engine/Shader.h"

ConstantBuffer& postConstants(Shader* program) { return passConstants(*program, 0); }

void setPostTexture(Shader* program, std::uint32_t slot, GpuResource* texture, SamplerCode code) {
  program->setTexture(slot, texture, passSampler(program->adapter, code));
}

void runPostPass(Context* context, Shader* program, GpuResource* output, std::uint32_t vertexCount,
                 GpuResource* secondOutput) {
  RenderTargetSet targets(kClearColor | kClearDepthStencil, 0x00000000, output, nullptr, 0);
  targets.color[1] = secondOutput;
  context->bindTargets(targets);
  context->drawFullScreen(program, vertexCount);
  // Direct3D 11 does not allow a resource to be output and shader input at once, so the next pass
  // can read this output only after the unbinding.
  context->unbindTargets();
}
