// entries: mainVS:vs mainPS:ps
// Exposure tone mapping: 1 - exp(-exposure x colour) per channel, then the sRGB display encoding
// (the back buffer holds encoded values). Exposure 0 gives black.

#include "data/shaders/post.hlsli"

cbuffer ToneMapping : register(b0) {
  float gExposure;
};

Texture2D t0 : register(t0);

PostVertex mainVS(uint id : SV_VertexID) {
  return fullScreenTriangle(id);
}

float3 encodeSrgb(float3 linearColor) {
  const float3 low = linearColor * 12.92;
  const float3 high = 1.055 * pow(max(linearColor, 0.0031308), 1.0 / 2.4) - 0.055;
  return lerp(high, low, step(linearColor, 0.0031308));
}

float4 mainPS(PostVertex input) : SV_Target {
  const float4 hdr = t0.Load(int3(input.position.xy, 0));
  const float3 mapped = 1.0 - exp(-max(hdr.rgb, 0.0) * gExposure);
  return float4(encodeSrgb(mapped), 1.0);
}
