// entries: VS:vs PSVertical:ps PSHorizontal:ps
// Separable Gaussian blur of the bright parts, gBloomRadius texels to each side.

#include "data/shaders/post.hlsli"

cbuffer BloomBlur : register(b0) {
  float gBloomRadius;
};

Texture2D t0 : register(t0);
SamplerState s0 : register(s0);

static const int kTapsPerSide = 12;

PostVertex VS(uint id : SV_VertexID) {
  return fullScreenTriangle(id);
}

float4 blur(float2 uv, float2 axis) {
  const float2 step = axis * texelSize(t0) * (gBloomRadius / kTapsPerSide);
  const float sigma = kTapsPerSide / 2.5;
  float4 sum = 0;
  float weights = 0;
  [loop] for (int i = -kTapsPerSide; i <= kTapsPerSide; ++i) {
    const float w = exp(-0.5 * (i * i) / (sigma * sigma));
    sum += t0.SampleLevel(s0, uv + step * i, 0) * w;
    weights += w;
  }
  return sum / weights;
}

float4 PSVertical(PostVertex input) : SV_Target {
  return blur(input.uv, float2(0, 1));
}

float4 PSHorizontal(PostVertex input) : SV_Target {
  return blur(input.uv, float2(1, 0));
}
