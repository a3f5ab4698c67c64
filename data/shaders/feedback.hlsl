// entries: VS:vs PS:ps
// Frame feedback: the current picture scaled by its intensity, mixed with the history.

#include "data/shaders/post.hlsli"

cbuffer Feedback : register(b0) {
  float gPreviousFrameInfluence;
  float gCurrentFrameIntensity;
};

Texture2D t0 : register(t0);  // current picture
Texture2D t1 : register(t1);  // history
SamplerState s0 : register(s0);
SamplerState s1 : register(s1);

PostVertex VS(uint id : SV_VertexID) {
  return fullScreenTriangle(id);
}

float4 PS(PostVertex input) : SV_Target {
  const float4 current = t0.SampleLevel(s0, input.uv, 0) * gCurrentFrameIntensity;
  const float4 history = t1.SampleLevel(s1, input.uv, 0);
  return lerp(current, history, gPreviousFrameInfluence);
}
