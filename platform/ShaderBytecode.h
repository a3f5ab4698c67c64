#pragma once
// The compiled shader blob shared by the compiler and the device.
//
// A blob is one SPIR-V 1.0 module (little-endian 32-bit words, magic 0x07230203) as
// glslang's HLSL front end emits it, with HLSL functionality 1: stage inputs and outputs
// carry their HLSL semantic strings in UserSemantic decorations ("POSITION", "TEXCOORD0"),
// so input layouts match on semantic name and index. It holds exactly one entry point;
// its execution model gives the stage.
//
// Resources are all in descriptor set 0, with the HLSL register numbers kept:
//   cbuffer register(bN) -> binding N
//   texture register(tN) -> binding kTextureBindingBase + N
//   sampler register(sN) -> binding kSamplerBindingBase + N
// Reflection reports the register numbers (N), never the shifted bindings.
//
// Constant buffers use HLSL packing (a float4x4 takes bytes 0..63, a float3 after it sits
// at 64, a float after that at 76); a buffer's size is rounded up to 16 bytes.
// The position output is D3D's clip space, unchanged: the device maps it with an
// upper-left origin and a zero-to-one depth range.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

namespace shader_bytecode {

inline constexpr std::uint32_t kSpirvMagic = 0x07230203u;
inline constexpr std::uint32_t kCbufferBindingBase = 0;
inline constexpr std::uint32_t kTextureBindingBase = 16;
inline constexpr std::uint32_t kSamplerBindingBase = 32;
inline constexpr std::uint32_t kDescriptorSet = 0;

enum class Stage { Vertex, Hull, Domain, Geometry, Pixel, Compute };

// SPIR-V header: magic, version, generator, bound, schema; then instructions.
inline constexpr std::size_t kHeaderWords = 5;

// Word i of a blob already known to hold at least i+1 words (blobs need not be aligned).
inline std::uint32_t word(const void* code, std::size_t i) {
  std::uint32_t w;
  std::memcpy(&w, static_cast<const std::byte*>(code) + i * 4, 4);
  return w;
}

// True when the blob has a whole number of words, a SPIR-V header and instructions whose
// word counts stay inside it.
inline bool isValid(const void* code, std::size_t size) {
  if (code == nullptr || size % 4 != 0 || size / 4 <= kHeaderWords) return false;
  if (word(code, 0) != kSpirvMagic) return false;
  const std::size_t words = size / 4;
  for (std::size_t i = kHeaderWords; i < words;) {
    const std::uint32_t count = word(code, i) >> 16;
    if (count == 0 || count > words - i) return false;
    i += count;
  }
  return true;
}

// The stage of the blob's single entry point; empty when the blob is invalid, has no entry
// point or more than one, or its execution model is not a D3D stage.
inline std::optional<Stage> stageOf(const void* code, std::size_t size) {
  if (!isValid(code, size)) return std::nullopt;
  constexpr std::uint32_t kOpEntryPoint = 15;
  std::optional<Stage> stage;
  int entries = 0;
  const std::size_t words = size / 4;
  for (std::size_t i = kHeaderWords; i < words;) {
    const std::uint32_t first = word(code, i);
    const std::uint32_t count = first >> 16;
    if ((first & 0xFFFFu) == kOpEntryPoint && count >= 2) {
      ++entries;
      switch (word(code, i + 1)) {  // execution model
        case 0: stage = Stage::Vertex; break;
        case 1: stage = Stage::Hull; break;    // TessellationControl
        case 2: stage = Stage::Domain; break;  // TessellationEvaluation
        case 3: stage = Stage::Geometry; break;
        case 4: stage = Stage::Pixel; break;   // Fragment
        case 5: stage = Stage::Compute; break; // GLCompute
        default: return std::nullopt;
      }
    }
    i += count;
  }
  if (entries != 1) return std::nullopt;
  return stage;
}

// The full check to run before a SPIR-V reader is given an untrusted blob: stageOf, then the
// SPIR-V validator's rules (ids, types, layouts). Empty, with the reason in *why, when refused.
std::optional<Stage> validatedStage(const void* code, std::size_t size, std::string* why = nullptr);

}  // namespace shader_bytecode
