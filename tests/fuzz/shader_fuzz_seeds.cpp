// Writes the shader-blob seed corpus: one compiled blob of every stage, with constant buffers,
// textures, samplers and signatures of the kinds the production's programs use.

#include "platform/D3D11Ref.h"
#include "platform/D3DCompiler.h"
#include "tests/fuzz/SeedCorpus.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// One source for all six stages; its entry function names must match the stages table in main. The
// Material buffer exercises array packing: gColor is at offset 0, gRoughness at 16, and each gSize
// element starts a new 16-byte register, at 32, 48 and 64. The array's size is therefore 40 bytes
// and not 24, as the last element is not padded. Transforms packs tightly instead, with gTime at
// 76 filling the register that gEyePos starts at 64.
constexpr const char* kProgram = R"(
cbuffer Transforms : register(b0) { float4x4 gWorldViewProj; float3 gEyePos; float gTime; };
cbuffer Material : register(b1) { float4 gColor; float gRoughness; float2 gSize[3]; };
Texture2D gTexture : register(t0);
TextureCube gCube : register(t5);
SamplerState gSampler : register(s0);
struct VertexIn { float3 position : POSITION; float3 normal : NORMAL; float2 uv : TEXCOORD0; };
struct VertexOut { float4 position : SV_Position; float3 normal : NORMAL; float2 uv : TEXCOORD0; };
VertexOut VS(VertexIn input) {
  VertexOut output;
  output.position = mul(float4(input.position, 1.0), gWorldViewProj);
  output.normal = input.normal;
  output.uv = input.uv + gTime;
  return output;
}
float4 PS(VertexOut input) : SV_Target {
  return gColor * gTexture.Sample(gSampler, input.uv) + gCube.Sample(gSampler, input.normal) * gRoughness;
}
[maxvertexcount(4)]
void GS(point VertexOut input[1], inout TriangleStream<VertexOut> stream) {
  for (int i = 0; i < 4; ++i) {
    VertexOut corner = input[0];
    corner.position.xy += gSize[i % 3] * float2(i & 1, i >> 1);
    stream.Append(corner);
  }
}
struct Patch { float edges[3] : SV_TessFactor; float inside : SV_InsideTessFactor; };
Patch constants(InputPatch<VertexOut, 3> patch) {
  Patch p;
  p.edges[0] = p.edges[1] = p.edges[2] = 4.0;
  p.inside = 4.0;
  return p;
}
[domain("tri")] [partitioning("integer")] [outputtopology("triangle_cw")] [outputcontrolpoints(3)]
[patchconstantfunc("constants")]
VertexOut HS(InputPatch<VertexOut, 3> patch, uint i : SV_OutputControlPointID) { return patch[i]; }
[domain("tri")]
VertexOut DS(Patch p, float3 at : SV_DomainLocation, const OutputPatch<VertexOut, 3> patch) {
  VertexOut output = patch[0];
  output.position = patch[0].position * at.x + patch[1].position * at.y + patch[2].position * at.z;
  return output;
}
RWBuffer<float> gOut : register(u0);
[numthreads(8, 1, 1)]
void CS(uint3 id : SV_DispatchThreadID) { gOut[id.x] = gTime * id.x; }
)";

}  // namespace

int main(int argc, char** argv) {
  const std::optional<std::string> folder = seedFolder(argc, argv);
  if (!folder) return kSeedUsageStatus;
  // Each entry is compiled on its own under its stage's profile, so one source gives six separate
  // blobs.
  const struct {
    const char* entry;
    const char* profile;
  } stages[] = {{"VS", "vs_5_0"}, {"PS", "ps_5_0"}, {"GS", "gs_5_0"},
                {"HS", "hs_5_0"}, {"DS", "ds_5_0"}, {"CS", "cs_5_0"}};
  int written = 0;
  for (const auto& stage : stages) {
    D3D11Ref<ID3DBlob> code;
    D3D11Ref<ID3DBlob> errors;
    // Both blobs are made anew for each stage, so messages from one compile can't show up under
    // the next.
    if (FAILED(D3DCompile(kProgram, std::strlen(kProgram), "seeds.hlsl", nullptr, nullptr, stage.entry,
                          stage.profile, 0, 0, code.put(), errors.put()))) {
      // The length is passed with the text, so printing needs no terminator. A compile that fails
      // without messages leaves errors null and prints an empty string.
      std::fprintf(stderr, "%s: %s does not compile: %.*s\n", argv[0], stage.entry,
                   errors ? static_cast<int>(errors->GetBufferSize()) : 0,
                   errors ? static_cast<const char*>(errors->GetBufferPointer()) : "");
      // A stage that fails costs only its own seed.
      continue;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(code->GetBufferPointer());
    // The blob owns the memory behind bytes, so the copy is taken while code is still in scope.
    writeSeed(*folder, std::string(stage.entry) + ".blob",
              std::vector<std::uint8_t>(bytes, bytes + code->GetBufferSize()));
    ++written;
  }
  // Fails only when no stage compiled: five blobs out of six still return 0, with the sixth
  // reported on stderr.
  return written > 0 ? 0 : 1;
}
