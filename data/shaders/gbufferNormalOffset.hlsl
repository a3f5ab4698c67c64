// entries: VS:vs PS:ps
// The figure broken into plates: every quad is lifted off the surface along its face normal and
// sinks back, each on its own phase (its texture coordinate u times 100, in [0, 1)), so at any
// moment a few plates float well clear of the body while most hug it. Two-sided like "gbuffer".

#include "data/shaders/gbufferCommon.hlsli"

static const float kTwoPi = 6.2831853;
// Radians per second of the lift cycle.
static const float kLiftRate = 1.9;
// Every plate stands this far off the surface, so it never sinks into the body drawn with it.
static const float kRestLift = 0.03;
// The farthest a plate floats, at the peak of its cycle.
static const float kPeakLift = 1.4;
// Plates drift up as they leave, by this share of their lift.
static const float kRise = 0.35;

cbuffer Transforms : register(b0) {
  float4x4 gWorldViewProj;
  float4x4 gWorldView;
  float gTime;
};

cbuffer Material : register(b1) {
  GBUFFER_MATERIAL_MEMBERS
};

// How far the plate of that phase stands off the surface at the time: a sharp peak once per
// cycle, resting close to the surface the rest of the time.
float plateLift(float phase, float time) {
  const float wave = 0.5 + 0.5 * sin(time * kLiftRate + phase * kTwoPi);
  const float wave2 = wave * wave;
  return kRestLift + kPeakLift * wave2 * wave2;
}

MeshPixelIn VS(MeshVertexIn input) {
  const float lift = plateLift(frac(input.uv.x * 100.0), gTime);
  const float3 position = input.position + input.normal * lift + float3(0.0, kRise * lift, 0.0);
  return meshPixelIn(position, input.normal, gWorldViewProj, gWorldView);
}

GBufferTargets PS(MeshPixelIn input, bool frontFace : SV_IsFrontFace) {
  return GBUFFER_TWO_SIDED_SAMPLE(input, frontFace);
}
