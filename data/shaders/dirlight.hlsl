// entries: VS:vs PS:ps
// One directional light over the whole target, added onto it.

#include "data/shaders/lighting.hlsli"

cbuffer Pass : register(b0) {
  float4x4 gInvWorldViewProj;
  float4x4 gInvView;
  float4 gEyePos;
};

cbuffer Light : register(b1) {
  float4 gLightDir;  // the direction the light travels
  float4 gLightColor;
};

FullScreenOut VS(uint id : SV_VertexID) {
  return fullScreenVertex(id);
}

float4 PS(FullScreenOut input) : SV_Target {
  const Surface s = readSurface(input.position.xy, gInvWorldViewProj, gInvView);
  if (!s.lit) return 0;
  const float3 toLight = -normalize(gLightDir.xyz);
  return float4(shadeDirect(s, gEyePos.xyz, toLight, gLightColor.rgb, 1.0, kDirectionalSourceAngle), 0);
}
