// entries: mainVS:vs mainPS:ps
// Fast approximate anti-aliasing of the display picture: where the luma contrast round a pixel
// is high, the edge direction is estimated from the four diagonal neighbours and the picture is
// blended along it; pixels of low contrast pass through unchanged. The neighbours are point
// reads; only the blend along the edge filters.

#include "data/shaders/post.hlsli"

Texture2D t0 : register(t0);
SamplerState s0 : register(s0);

static const float kEdgeThreshold = 0.125;
static const float kEdgeThresholdMin = 0.0312;
static const float kReduceMin = 1.0 / 128.0;
static const float kReduceScale = 1.0 / 8.0;
static const float kSpanMax = 8.0;

PostVertex mainVS(uint id : SV_VertexID) {
  return fullScreenTriangle(id);
}

float3 at(float2 uv) {
  return t0.SampleLevel(s0, uv, 0).rgb;
}

// The luma of the texel offset from pixel, clamped to the picture: a point read.
float lumaAt(int2 pixel, int2 offset, int2 last) {
  return luma(t0.Load(int3(clamp(pixel + offset, int2(0, 0), last), 0)).rgb);
}

float4 mainPS(PostVertex input) : SV_Target {
  uint width, height;
  t0.GetDimensions(width, height);
  const float2 texel = 1.0 / float2(width, height);
  const int2 last = int2(width, height) - 1;
  const int2 pixel = int2(input.position.xy);
  const float2 uv = input.uv;
  const float4 centre = t0.Load(int3(pixel, 0));
  const float lumaM = luma(centre.rgb);
  const float lumaNW = lumaAt(pixel, int2(-1, -1), last);
  const float lumaNE = lumaAt(pixel, int2(1, -1), last);
  const float lumaSW = lumaAt(pixel, int2(-1, 1), last);
  const float lumaSE = lumaAt(pixel, int2(1, 1), last);
  const float lumaN = lumaAt(pixel, int2(0, -1), last);
  const float lumaS = lumaAt(pixel, int2(0, 1), last);
  const float lumaW = lumaAt(pixel, int2(-1, 0), last);
  const float lumaE = lumaAt(pixel, int2(1, 0), last);

  const float lumaMin = min(lumaM, min(min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)), min(min(lumaN, lumaS), min(lumaW, lumaE))));
  const float lumaMax = max(lumaM, max(max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)), max(max(lumaN, lumaS), max(lumaW, lumaE))));
  if (lumaMax - lumaMin < max(kEdgeThresholdMin, lumaMax * kEdgeThreshold)) return centre;

  // Gradient across the edge, turned to run along it.
  float2 direction;
  direction.x = -((lumaNW + lumaNE) - (lumaSW + lumaSE));
  direction.y = (lumaNW + lumaSW) - (lumaNE + lumaSE);
  const float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * 0.25 * kReduceScale, kReduceMin);
  const float scale = 1.0 / (min(abs(direction.x), abs(direction.y)) + reduce);
  direction = clamp(direction * scale, -kSpanMax, kSpanMax) * texel;

  const float3 inner = 0.5 * (at(uv + direction * (1.0 / 3.0 - 0.5)) + at(uv + direction * (2.0 / 3.0 - 0.5)));
  const float3 outer = inner * 0.5 + 0.25 * (at(uv - direction * 0.5) + at(uv + direction * 0.5));
  const float lumaOuter = luma(outer);
  const float3 result = (lumaOuter < lumaMin || lumaOuter > lumaMax) ? inner : outer;
  return float4(result, centre.a);
}
