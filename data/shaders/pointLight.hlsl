// entries: VS:vs PS:ps
// One point light drawn as a sphere volume around it, added onto the bound target.

#include "data/shaders/lighting.hlsli"

cbuffer Pass : register(b0) {
  float4x4 gInvWorldViewProj;
  float4x4 gInvView;
  float4 gEyePos;
};

cbuffer Light : register(b1) {
  float4x4 gWorldViewProj;
  float4 gLightPos;
  float4 gLightCol;
  float gLightRadius;
  float gLightBrightness;
};

struct VertexIn {
  float3 position : POSITION;
};

float4 VS(VertexIn input) : SV_Position {
  return volumeVertex(input.position, gWorldViewProj);
}

float4 PS(float4 position : SV_Position) : SV_Target {
  return float4(shadePoint(position.xy, gInvWorldViewProj, gInvView, gEyePos.xyz, gLightPos.xyz, gLightCol.rgb,
                           gLightBrightness, gLightRadius),
                0);
}
