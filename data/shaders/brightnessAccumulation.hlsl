// entries: VS:vs PS:ps
// Star glare: the picture rebuilt from its half-size copy, with the bright parts drawn out into
// streaks along two angles (both ways) up to gRadius texels, weighted by gIntensity.

#include "data/shaders/post.hlsli"

cbuffer BrightnessAccumulation : register(b0) {
  float gRadius;
  float gIntensity;
  float gAngle1;
  float gAngle2;
};

Texture2D t0 : register(t0);
SamplerState s0 : register(s0);

static const int kTaps = 12;  // each way along a streak
// The fade weights of a streak sum to n(2n + 1) / 6(n + 1) for n taps. The intensity is set for
// streaks of 16 taps: fewer taps count for as much in all.
static const float kReferenceTaps = 16.0;
static const float kTapWeight = (kReferenceTaps * (2.0 * kReferenceTaps + 1.0) / (kReferenceTaps + 1.0)) /
                                (kTaps * (2.0 * kTaps + 1.0) / (kTaps + 1.0));

PostVertex VS(uint id : SV_VertexID) {
  return fullScreenTriangle(id);
}

float3 bright(float2 uv) {
  const float3 color = t0.SampleLevel(s0, uv, 0).rgb;
  return color * saturate((luma(color) - 0.6) / 0.4);
}

// One streak through the pixel: both directions along the angle (radians, counter-clockwise on
// screen).
float3 streak(float2 uv, float angle) {
  const float2 direction = float2(cos(angle), -sin(angle)) * texelSize(t0) * (gRadius / kTaps);
  float3 sum = 0;
  [unroll] for (int k = 1; k <= kTaps; ++k) {
    const float fade = 1.0 - float(k) / (kTaps + 1);
    sum += (bright(uv + direction * k) + bright(uv - direction * k)) * fade * fade;
  }
  return sum * kTapWeight;
}

float4 PS(PostVertex input) : SV_Target {
  const float4 base = t0.SampleLevel(s0, input.uv, 0);
  const float3 glare = streak(input.uv, gAngle1) + streak(input.uv, gAngle2);
  return float4(base.rgb + glare * gIntensity, base.a);
}
