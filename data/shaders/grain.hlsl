// entries: VS:vs PS:ps
// Animated film grain: per-pixel noise, new every 1/24 s, strongest in the mid-tones, of
// amplitude gStrength / 100 scaled by gFadeIn. A fade-in of 0 leaves the picture unchanged.

#include "data/shaders/post.hlsli"

cbuffer Grain : register(b0) {
  float gStrength;
  float gFadeIn;
  float gTime;
};

Texture2D t0 : register(t0);

PostVertex VS(uint id : SV_VertexID) {
  return fullScreenTriangle(id);
}

float4 PS(PostVertex input) : SV_Target {
  const float4 color = t0.Load(int3(input.position.xy, 0));
  const float frame = floor(gTime * 24.0);
  const float2 cell = floor(input.position.xy) + frame * float2(17.0, 59.0);
  // Two hashes summed: a softer, roughly triangular distribution in [-1, 1].
  const float noise = hash12(cell) + hash12(cell + 101.0) - 1.0;
  const float y = saturate(luma(color.rgb));
  const float midTones = 0.25 + 3.0 * y * (1.0 - y);
  const float amount = gStrength * 0.01 * gFadeIn * midTones;
  return float4(color.rgb + noise * amount, color.a);
}
