// entries: VS:vs PS:ps
// One line light drawn as a sphere volume around the segment, added onto the bound target: each
// pixel is lit from the nearest point of the segment.

#include "data/shaders/lighting.hlsli"

cbuffer Pass : register(b0) {
  float4x4 gInvWorldViewProj;
  float4x4 gInvView;
  float4 gEyePos;
};

cbuffer Light : register(b1) {
  float4x4 gWorldViewProj;
  float4 gLightPos1;
  float4 gLightPos2;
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
  const float3 surface = surfacePosition(texelCentre(position.xy), gInvWorldViewProj).xyz;
  const float3 segment = gLightPos2.xyz - gLightPos1.xyz;
  const float lengthSquared = dot(segment, segment);
  const float t = lengthSquared > 0.0 ? saturate(dot(surface - gLightPos1.xyz, segment) / lengthSquared) : 0.0;
  const float3 nearest = gLightPos1.xyz + segment * t;
  return float4(shadePoint(position.xy, gInvWorldViewProj, gInvView, gEyePos.xyz, nearest, gLightCol.rgb,
                           gLightBrightness, gLightRadius),
                0);
}
