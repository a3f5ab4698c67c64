// entries: VS:vs PS:ps
// Animated film grain: noise in cells of about 1/540 of the picture's height (at least a pixel),
// new every 1/24 s, of amplitude gStrength / 100 scaled by gFadeIn: that much in the shadows and
// half as much again in the mid-tones. Where it would take a dark pixel below black it is
// mirrored back up, so that the dark end of the picture keeps its grain. A fade-in or a strength
// of 0 leaves the picture unchanged.

#include "data/shaders/post.hlsli"

cbuffer Grain : register(b0) {
  float gStrength;
  float gFadeIn;
  float gTime;
};

Texture2D t0 : register(t0);

static const float kCellLines = 540.0;
static const float kFramesPerSecond = 24.0;
static const float kMidToneGain = 0.5;

PostVertex VS(uint id : SV_VertexID) {
  return fullScreenTriangle(id);
}

float4 PS(PostVertex input) : SV_Target {
  const float4 color = t0.Load(int3(input.position.xy, 0));
  const float level = gStrength * 0.01 * gFadeIn;
  [branch] if (level == 0.0) return color;

  uint width, height;
  t0.GetDimensions(width, height);
  const float cellSize = max(1.0, floor(height / kCellLines + 0.5));
  const float frame = floor(gTime * kFramesPerSecond);
  const float2 cell = floor(input.position.xy / cellSize) + frame * float2(17.0, 59.0);
  // Two hashes summed: a softer, roughly triangular distribution in [-1, 1].
  const float noise = hash12(cell) + hash12(cell + 101.0) - 1.0;
  const float y = saturate(luma(color.rgb));
  const float amount = level * (1.0 + kMidToneGain * 4.0 * y * (1.0 - y));
  return float4(abs(color.rgb + noise * amount), color.a);
}
