#pragma once
// One draw request.

#include <cstdint>

class Geometry;
class Shader;

using DrawFlags = std::uint32_t;

constexpr DrawFlags kDrawInstanced = 0x1;

struct DrawCall {
  std::uint32_t instanceCount = 0;  // used when instanced
  DrawFlags flags = 0;
  Shader* shader = nullptr;
  Geometry* geometry = nullptr;
  // {first, last}: draws elements first to last - 1 (indices when indexed, else vertices)
  // instead of the whole geometry.
  const std::uint32_t* range = nullptr;
};
