#pragma once
// Pieces shared by the lighting and post passes: their programs, targets, samplers and render
// states from the adapter's caches, a program's constant buffer, and the per-pass camera
// constants.

#include "engine/Format.h"
#include "engine/GpuResourceDesc.h"
#include "engine/Matrix4.h"
#include "engine/RenderStateDesc.h"
#include "engine/ScreenTargets.h"
#include "engine/SamplerDesc.h"
#include "engine/Vector4.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class Adapter;
class ConstantBuffer;
class GpuResource;
class RenderState;
class Screen;
class SamplerState;
class Shader;

// A new program of the named entries, loaded through the shader loader (a missing stage stays
// absent), with the adapter's default render state.
std::unique_ptr<Shader> loadPassProgram(Adapter* adapter, const char* name, const char* vertexEntry,
                                        const char* pixelEntry);

// A new shader-readable 2D texture of one mip level, also bound as bind says (render target,
// depth-stencil or 0), optionally with texels (rows of width texels, size bytes).
std::unique_ptr<GpuResource> createPassTexture(Adapter* adapter, std::int32_t width, std::int32_t height,
                                               FormatCode format, GpuResourceFlags bind, const void* texels = nullptr,
                                               std::size_t size = 0);

// A 2D shader-readable render target, one mip level.
std::unique_ptr<GpuResource> createPassTarget(Adapter* adapter, std::int32_t width, std::int32_t height,
                                              FormatCode format);

// One of the targets, for the screen.
std::unique_ptr<GpuResource> createScreenTarget(Adapter* adapter, const Screen& screen, const ScreenTargets& targets);

// The sampler of the code with LOD range -1e-37 to 1e37, anisotropy 8 and border 0.
SamplerState* passSampler(Adapter* adapter, SamplerCode code);

// A description zero except the flags, depth function less-or-equal, both stencil functions
// never and the colour blend of target 0 (0: none).
RenderStateDesc passRenderStateDesc(RenderStateFlags flags, BlendCode colorBlend);

// The program's constant buffer at the bind point; a program without one there (a stage file
// missing, or a buffer the compiler dropped) is a programming error.
ConstantBuffer& passConstants(Shader& shader, std::uint32_t bindPoint);

// Writes "gInvWorldViewProj", "gInvView" (the camera basis) and "gEyePos" into a mapped buffer.
void setCameraConstants(ConstantBuffer& constants, const Matrix4& inverseViewProjection, const Matrix4& cameraBasis,
                        const Vector4& eyePosition);
