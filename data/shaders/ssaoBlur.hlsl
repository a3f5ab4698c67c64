// entries: VS:vs PSVertical:ps PSHorizontal:ps PSCombine:ps
// Edge-preserving blur of the occlusion along one axis: taps across a change of normal or depth
// (from G-buffer texture 1) are left out. PSCombine darkens the picture by the occlusion.

#include "data/shaders/post.hlsli"

Texture2D t0 : register(t0);
Texture2D t1 : register(t1);
SamplerState s0 : register(s0);
SamplerState s1 : register(s1);

static const int kRadius = 5;
static const float kWeights[kRadius + 1] = {0.1974, 0.1747, 0.1210, 0.0656, 0.0278, 0.0092};

PostVertex VS(uint id : SV_VertexID) {
  return fullScreenTriangle(id);
}

float4 blur(float2 uv, float2 axis) {
  const float2 step = axis * texelSize(t0);
  const float4 centreGeometry = t1.SampleLevel(s1, uv, 0);
  float4 sum = t0.SampleLevel(s0, uv, 0) * kWeights[0];
  float weights = kWeights[0];
  [loop] for (int i = -kRadius; i <= kRadius; ++i) {
    if (i == 0) continue;
    const float2 tapUv = uv + step * i;
    const float4 geometry = t1.SampleLevel(s1, tapUv, 0);
    if (dot(geometry.xyz, centreGeometry.xyz) < 0.8 || abs(geometry.a - centreGeometry.a) > 0.2 * max(centreGeometry.a, 0.05)) continue;
    const float w = kWeights[abs(i)];
    sum += t0.SampleLevel(s0, tapUv, 0) * w;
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

float4 PSCombine(PostVertex input) : SV_Target {
  const float4 color = t0.SampleLevel(s0, input.uv, 0);
  const float access = t1.SampleLevel(s1, input.uv, 0).r;
  return float4(color.rgb * access, color.a);
}
