#pragma once
// Compiled bytecode of one shader stage.

#include <cstdint>
#include <string>
#include <vector>

// A stage mask has bit k set for stage kind k.
enum class ShaderStageKind : std::uint32_t { Vertex = 0, Hull = 1, Domain = 2, Geometry = 3, Pixel = 4, Compute = 5, None = 6 };

constexpr std::uint32_t kShaderStageCount = 6;

constexpr std::uint32_t stageBit(ShaderStageKind kind) { return 1u << static_cast<std::uint32_t>(kind); }

struct ShaderBlob {
  std::vector<std::uint8_t> bytes;
  ShaderStageKind stage = ShaderStageKind::None;
  std::string name;  // the stage file or source it came from, for the device's object names
};
