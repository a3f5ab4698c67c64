// entries: VS:vs PSExtract:ps PSBloom:ps
// Bloom: PSExtract keeps the colour of what is brighter than the threshold, fading in over the
// range above it; PSBloom adds the blurred bright parts to the picture, each with its own
// intensity and saturation.

#include "data/shaders/post.hlsli"

cbuffer Bloom : register(b0) {
  float gExtractThreshold;
  float gBloomIntensity;
  float gBloomSaturation;
  float gBaseIntensity;
  float gBaseSaturation;
};

Texture2D t0 : register(t0);  // the picture
Texture2D t1 : register(t1);  // blurred bright parts
SamplerState s0 : register(s0);
SamplerState s1 : register(s1);

PostVertex VS(uint id : SV_VertexID) {
  return fullScreenTriangle(id);
}

float4 PSExtract(PostVertex input) : SV_Target {
  const float3 color = t0.SampleLevel(s0, input.uv, 0).rgb;
  const float weight = saturate((luma(color) - gExtractThreshold) / max(1.0 - gExtractThreshold, 1e-4));
  return float4(saturate(color * weight), 1.0);
}

float4 PSBloom(PostVertex input) : SV_Target {
  const float4 base = t0.SampleLevel(s0, input.uv, 0);
  const float3 bloom = t1.SampleLevel(s1, input.uv, 0).rgb;
  const float3 color = adjustSaturation(base.rgb, gBaseSaturation) * gBaseIntensity +
                       adjustSaturation(bloom, gBloomSaturation) * gBloomIntensity;
  return float4(color, base.a);
}
