#include "toolkit/PostEffectPass.h"

#include "engine/Adapter.h"
#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/Log.h"
#include "engine/RenderTargetSet.h"
#include "engine/Shader.h"
#include "toolkit/ShaderLoader.h"

Shader* loadPostProgram(Adapter* adapter, const char* name, const char* vertexEntry, const char* pixelEntry) {
  Shader* program = new Shader(adapter);
  ShaderEntryPoints entries;
  entries.vs = vertexEntry;
  entries.ps = pixelEntry;
  loadShader(name, entries, *program);
  return program;
}

GpuResource* createPostTarget(Adapter* adapter, std::int32_t width, std::int32_t height, FormatCode format) {
  GpuResourceDesc desc;
  desc.flags = kResourceTexture | kResourceRenderTarget | kResourceShaderRead;
  desc.format = format;
  desc.width = width;
  desc.height = height;
  desc.arraySize = 1;
  desc.mipLevels = 1;
  return new GpuResource(adapter, desc);
}

ConstantBuffer& postConstants(Shader* program) {
  ConstantBuffer* constants = program->constantBuffers[0];
  KX_CHECK(constants != nullptr, "post program without constant buffer 0");
  return *constants;
}

void setPostTexture(Shader* program, std::uint32_t slot, GpuResource* texture, SamplerCode code) {
  SamplerDesc desc;
  desc.code = code;
  desc.minLod = -1e-37f;
  desc.maxLod = 1e37f;
  desc.maxAnisotropy = 8;
  program->setTexture(slot, texture, program->adapter->getSamplerState(desc));
}

void runPostPass(Context* context, Shader* program, GpuResource* output, std::uint32_t vertexCount,
                 GpuResource* secondOutput) {
  RenderTargetSet targets(kClearColor | kClearDepthStencil, 0x00000000, output, nullptr, 0);
  targets.color[1] = secondOutput;
  context->bindTargets(targets);
  context->drawFullScreen(program, vertexCount);
  context->unbindTargets();
}
