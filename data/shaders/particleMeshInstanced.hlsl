// entries: VS:vs PS:ps
// Instanced particle quads into the G-buffer, tinted by the instance colour. Two-sided: the normal
// is turned to face the viewer.

#include "data/shaders/gbufferCommon.hlsli"

cbuffer Transforms : register(b0) {
  float4x4 gViewProj;
  float4x4 gView;
};

cbuffer Material : register(b1) {
  float4 gSpecularMapColor;
  float gRoughness;
  float gMetalness;
  float4 gEmissiveColor;
};

struct VertexIn {
  float3 position : POSITION;
  float3 normal : NORMAL;
  float4 world0 : WORLD0;
  float4 world1 : WORLD1;
  float4 world2 : WORLD2;
  float4 world3 : WORLD3;
  float4 color : COLOR0;
};

struct PixelIn {
  float4 position : SV_Position;
  float3 viewNormal : NORMAL;
  float viewDepth : TEXCOORD0;
  float4 color : COLOR0;
};

PixelIn VS(VertexIn input) {
  const float4x4 world = float4x4(input.world0, input.world1, input.world2, input.world3);
  const float4 worldPosition = mul(float4(input.position, 1.0), world);
  PixelIn output;
  output.position = mul(worldPosition, gViewProj);
  output.viewNormal = mul(mul(float4(input.normal, 0.0), world), gView).xyz;
  output.viewDepth = mul(worldPosition, gView).z;
  output.color = input.color;
  return output;
}

GBufferTargets PS(PixelIn input) {
  float3 normal = normalize(input.viewNormal);
  if (normal.z > 0.0) normal = -normal;
  return packGBuffer(input.color.rgb, gMetalness, normal, input.viewDepth, gSpecularMapColor.rgb, gRoughness,
                     gEmissiveColor.rgb);
}
