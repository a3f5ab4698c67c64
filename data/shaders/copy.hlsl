// entries: VS:vs PS:ps
// Copies the input onto the target, resampling when the sizes differ.

#include "data/shaders/post.hlsli"

Texture2D t0 : register(t0);
SamplerState s0 : register(s0);

PostVertex VS(uint id : SV_VertexID) {
  return fullScreenTriangle(id);
}

float4 PS(PostVertex input) : SV_Target {
  return t0.SampleLevel(s0, input.uv, 0);
}
