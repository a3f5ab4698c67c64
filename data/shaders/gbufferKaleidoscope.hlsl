// entries: VS:vs PS:ps
// The G-buffer writer of the tunnel rings: the material write of every G-buffer program, kept
// only on the side of the kaleidoscope plane that its normal points to, tested on the world
// position. Two draws with opposite normals make up the whole; a mirrored second draw shows
// the reflection of the first half instead. Drawn without culling, so a world matrix that
// mirrors (negative determinant) swaps the faces' sides back.

#include "data/shaders/gbufferCommon.hlsli"

cbuffer Transforms : register(b0) {
  float4x4 gWorldViewProj;
  float4x4 gWorldView;
  float4x4 gWorldViewN;
  float4x4 gWorld;
};

cbuffer Material : register(b1) {
  GBUFFER_MATERIAL_MEMBERS
  float4 gKaleidoscopeNormal;
  float4 gKaleidoscopePosition;
};

struct PixelIn {
  float4 position : SV_Position;
  float3 viewNormal : NORMAL;
  float3 viewPosition : TEXCOORD0;
  float3 worldPosition : TEXCOORD1;
};

PixelIn VS(MeshVertexIn input) {
  PixelIn output;
  output.position = mul(float4(input.position, 1.0), gWorldViewProj);
  output.viewNormal = mul(float4(input.normal, 0.0), gWorldViewN).xyz;
  output.viewPosition = mul(float4(input.position, 1.0), gWorldView).xyz;
  output.worldPosition = mul(float4(input.position, 1.0), gWorld).xyz;
  return output;
}

GBufferTargets PS(PixelIn input, bool frontFace : SV_IsFrontFace) {
  clip(dot(input.worldPosition - gKaleidoscopePosition.xyz, gKaleidoscopeNormal.xyz));
  const bool mirrored = determinant((float3x3)gWorld) < 0.0;
  return GBUFFER_TWO_SIDED_SAMPLE(input, frontFace != mirrored);
}
