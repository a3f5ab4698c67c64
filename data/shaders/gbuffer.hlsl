// entries: VS:vs PS:ps
// The plain G-buffer writer: a lit, untextured surface in the material of constant buffer 1.
// Seen from both sides, so it also serves meshes drawn without culling.

#include "data/shaders/gbufferCommon.hlsli"
#include "data/shaders/meshVertex.hlsli"

cbuffer Transforms : register(b0) {
  float4x4 gWorldViewProj;
  float4x4 gWorldView;
};

cbuffer Material : register(b1) {
  GBUFFER_MATERIAL_MEMBERS
};

struct PixelIn {
  float4 position : SV_Position;
  float3 viewNormal : NORMAL;
  float3 viewPosition : TEXCOORD0;
};

PixelIn VS(MeshVertex input) {
  PixelIn output;
  output.position = mul(float4(input.position, 1.0), gWorldViewProj);
  output.viewNormal = mul(float4(input.normal, 0.0), gWorldView).xyz;
  output.viewPosition = mul(float4(input.position, 1.0), gWorldView).xyz;
  return output;
}

GBufferTargets PS(PixelIn input, bool frontFace : SV_IsFrontFace) {
  const float3 normal = frontFace ? input.viewNormal : -input.viewNormal;
  return GBUFFER_MATERIAL_SAMPLE(normal, input.viewPosition.z, 1.0);
}
