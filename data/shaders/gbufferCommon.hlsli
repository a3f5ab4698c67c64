// What every G-buffer writer shares: the four targets and their layout (toolkit/GBuffer.h), the
// material members of constant buffer 1, and the packing of one surface sample.
//
//   target  rgb                        a
//   0       base colour                metalness
//   1       view-space unit normal     view-space depth (z)
//   2       specular colour            roughness
//   3       emissive colour            1

#include "data/shaders/meshVertex.hlsli"

struct GBufferTargets {
  float4 baseColor : SV_Target0;
  float4 normalDepth : SV_Target1;
  float4 specular : SV_Target2;
  float4 emissive : SV_Target3;
};

// Declared inside each writer's cbuffer at register(b1), beside the writer's own members.
#define GBUFFER_MATERIAL_MEMBERS \
  float4 gBaseColor;             \
  float4 gSpecularMapColor;      \
  float gRoughness;              \
  float gMetalness;              \
  float4 gEmissiveColor;

GBufferTargets packGBuffer(float3 baseColor, float metalness, float3 viewNormal, float viewDepth, float3 specular,
                           float roughness, float3 emissive) {
  GBufferTargets output;
  output.baseColor = float4(baseColor, metalness);
  output.normalDepth = float4(normalize(viewNormal), viewDepth);
  output.specular = float4(specular, roughness);
  output.emissive = float4(emissive, 1.0);
  return output;
}

// The roughness a pixel of a curved surface shows: the material's, widened by how far the unit
// normal turns across the pixel (its screen derivatives under a filter of a quarter pixel's
// deviation), the widening of alpha squared at most kMaxPixelAlpha2. A highlight narrower than
// a pixel is spread over it with its energy, instead of flickering as the surface moves.
static const float kPixelFilterVariance = 0.0625;  // pixels squared
static const float kMaxPixelAlpha2 = 0.04;

float pixelRoughness(float roughness, float3 normal) {
  const float3 acrossX = ddx(normal);
  const float3 acrossY = ddy(normal);
  const float turn = dot(acrossX, acrossX) + dot(acrossY, acrossY);
  const float widening = min(2.0 * kPixelFilterVariance * turn, kMaxPixelAlpha2);
  const float alpha = roughness * roughness;
  return sqrt(sqrt(alpha * alpha + widening));
}

// The surface sample with the material of constant buffer 1, its base colour multiplied by tint.
#define GBUFFER_MATERIAL_SAMPLE(viewNormal, viewDepth, tint)                                          \
  packGBuffer(gBaseColor.rgb * (tint), gMetalness, viewNormal, viewDepth, gSpecularMapColor.rgb, gRoughness, \
              gEmissiveColor.rgb)

// What a mesh writer's vertex stage hands on: the view-space normal and position.
struct MeshPixelIn {
  float4 position : SV_Position;
  float3 viewNormal : NORMAL;
  float3 viewPosition : TEXCOORD0;
};

MeshPixelIn meshPixelIn(float3 position, float3 normal, float4x4 worldViewProj, float4x4 worldView) {
  MeshPixelIn output;
  output.position = mul(float4(position, 1.0), worldViewProj);
  output.viewNormal = mul(float4(normal, 0.0), worldView).xyz;
  output.viewPosition = mul(float4(position, 1.0), worldView).xyz;
  return output;
}

// The sample of a surface seen from either side: a back face turns its normal to the viewer.
#define GBUFFER_TWO_SIDED_SAMPLE(input, frontFace) \
  GBUFFER_MATERIAL_SAMPLE((frontFace) ? (input).viewNormal : -(input).viewNormal, (input).viewPosition.z, 1.0)
