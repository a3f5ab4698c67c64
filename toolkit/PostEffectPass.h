#pragma once
// The full-screen pass every post effect is made of: constants in the program's constant buffer
// at bind point 0, textures in pixel slots with their samplers, the outputs cleared to zero and
// bound without depth, a triangle strip drawn, the targets unbound again.

#include "engine/SamplerDesc.h"
#include "toolkit/PassSetup.h"

#include <cstdint>

class Adapter;
class ConstantBuffer;
class Context;
class GpuResource;
class Shader;

constexpr SamplerCode kSamplerBilinearClampUWrapVW = 0x10003;

// The program's constant buffer 0; a program without one is a programming error.
ConstantBuffer& postConstants(Shader* program);

// Binds the texture to the pixel slot with the pass sampler of the code.
void setPostTexture(Shader* program, std::uint32_t slot, GpuResource* texture, SamplerCode code);

// Clears and binds output (and secondOutput as colour target 1), draws vertexCount vertices,
// unbinds the targets.
void runPostPass(Context* context, Shader* program, GpuResource* output, std::uint32_t vertexCount = 3,
                 GpuResource* secondOutput = nullptr);

// The time the animated effects receive: the seconds plus one, added in double precision.
inline float postEffectTime(float seconds) { return static_cast<float>(static_cast<double>(seconds) + 1.0); }
