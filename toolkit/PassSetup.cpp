/*
 * Supplies the passes with programs, textures, samplers, render states and camera constants. The
 * texture helpers build on each other: createScreenTarget works out the size, createPassTarget
 * adds the render-target flag and createPassTexture fills the description. Programs and textures
 * belong to the caller, while a sampler comes as a plain pointer from the adapter and a constant
 * buffer stays with its shader.
 */
#include "toolkit/PassSetup.h"

#include "engine/Adapter.h"
#include "engine/ConstantBuffer.h"
#include "engine/GpuResource.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "toolkit/ShaderLoader.h"

std::unique_ptr<Shader> loadPassProgram(Adapter* adapter, const char* name, const char* vertexEntry,
                                        const char* pixelEntry) {
  ShaderEntryPoints entries;
  entries.vs = vertexEntry;
  entries.ps = pixelEntry;
  return loadShaderProgram(adapter, name, entries);
}

std::unique_ptr<GpuResource> createPassTexture(Adapter* adapter, std::int32_t width, std::int32_t height,
                                               FormatCode format, GpuResourceFlags bind, const void* texels,
                                               std::size_t size) {
  GpuResourceDesc desc{};
  // Shader reading is added whatever bind holds, so a later pass can sample what was drawn here.
  desc.flags = kResourceTexture | kResourceShaderRead | bind;
  desc.format = format;
  desc.width = width;
  desc.height = height;
  desc.arraySize = 1;
  desc.mipLevels = 1;
  return std::make_unique<GpuResource>(adapter, desc, texels, size);
}

std::unique_ptr<GpuResource> createPassTarget(Adapter* adapter, std::int32_t width, std::int32_t height,
                                              FormatCode format) {
  return createPassTexture(adapter, width, height, format, kResourceRenderTarget);
}

std::unique_ptr<GpuResource> createScreenTarget(Adapter* adapter, const Screen& screen, const ScreenTargets& targets) {
  // The size is taken from the settings once; a later change of them does not resize the target.
  return createPassTarget(adapter, targets.width(screen.settings.width), targets.height(screen.settings.height),
                          targets.format);
}

SamplerState* passSampler(Adapter* adapter, SamplerCode code) {
  SamplerDesc desc{};
  desc.code = code;
  desc.minLod = -1e-37f;
  desc.maxLod = 1e37f;
  desc.maxAnisotropy = 8;
  return adapter->getSamplerState(desc);
}

RenderStateDesc passRenderStateDesc(RenderStateFlags flags, BlendCode colorBlend) {
  RenderStateDesc desc{};
  desc.flags = flags;
  desc.depthFunction = D3D11_COMPARISON_LESS_EQUAL;
  desc.colorBlend[0] = colorBlend;
  // Zero is not a value of the Direct3D comparison enumeration, so both stencil faces need a
  // function even when the stencil is unused.
  desc.frontStencil.function = D3D11_COMPARISON_NEVER;
  desc.backStencil.function = D3D11_COMPARISON_NEVER;
  return desc;
}

ConstantBuffer& passConstants(Shader& shader, std::uint32_t bindPoint) {
  // The range test comes first, so an index past the array is never read.
  KX_CHECK(bindPoint < kMaxConstantBuffers && shader.constantBuffers[bindPoint],
           "program without the constant buffer it is given");
  return *shader.constantBuffers[bindPoint];
}

void setCameraConstants(ConstantBuffer& constants, const Matrix4& inverseViewProjection, const Matrix4& cameraBasis,
                        const Vector4& eyePosition) {
  // Neither maps nor unmaps the buffer, which lets a caller write further constants in the same
  // mapping.
  constants.setMatrix("gInvWorldViewProj", inverseViewProjection);
  constants.setMatrix("gInvView", cameraBasis);
  constants.setVariable("gEyePos", eyePosition);
}
