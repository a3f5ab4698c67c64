#pragma once
// A small program over the 32-byte mesh vertex: the vertex stage passes x and y through as clip
// coordinates, the pixel stage shows the absolute normal as colour, the geometry stage passes
// triangles on.

#include "engine/ShaderCompile.h"

#include <cstdint>
#include <memory>
#include <vector>

inline constexpr const char* kTestShaderSource = R"(
struct VertexIn { float3 position : POSITION; float3 normal : NORMAL; float2 uv : TEXCOORD0; };
struct VertexOut { float4 position : SV_POSITION; float3 normal : NORMAL; };

VertexOut mainVS(VertexIn input) {
  VertexOut output;
  output.position = float4(input.position.xy, 0.5, 1.0);
  output.normal = input.normal;
  return output;
}

[maxvertexcount(3)]
void mainGS(triangle VertexOut input[3], inout TriangleStream<VertexOut> stream) {
  for (int i = 0; i < 3; ++i) stream.Append(input[i]);
}

float4 mainPS(VertexOut input) : SV_TARGET {
  return float4(saturate(abs(input.normal)), 1.0);
}
)";

// The bytecode of one entry point of the test program; empty when it does not compile.
inline std::vector<std::uint8_t> compiledTestStage(ShaderStageKind stage, const char* profile, const char* entry) {
  std::unique_ptr<ShaderBlob> blob(compileShader(stage, profile, kTestShaderSource, entry));
  return blob ? blob->bytes : std::vector<std::uint8_t>{};
}
