// entries: VS:vs PS:ps
// Tape distortion of strength gStrength: wobbling lines, a tracking band that drifts down the
// picture, colour bleed, static and scanlines; gDesync rolls the picture vertically (the
// sampler wraps V). Strength 0 and desync 0 leave the picture unchanged.

#include "data/shaders/post.hlsli"

cbuffer Vhs : register(b0) {
  float gStrength;
  float gDesync;
  float gTime;
};

Texture2D t0 : register(t0);
SamplerState s0 : register(s0);

PostVertex VS(uint id : SV_VertexID) {
  return fullScreenTriangle(id);
}

float4 PS(PostVertex input) : SV_Target {
  const float s = gStrength;
  float2 uv = input.uv;
  uv.y += gDesync * (1.0 + 0.03 * s * sin(gTime * 31.0));

  const float row = floor(input.position.y);
  const float wobble = 0.003 * sin(uv.y * 140.0 + gTime * 9.0) + 0.002 * (hash12(float2(row, floor(gTime * 30.0))) - 0.5);
  const float bandCentre = frac(gTime * 0.13);
  const float band = saturate(1.0 - abs(frac(uv.y) - bandCentre) * 25.0);
  uv.x += s * (wobble + 0.03 * band * band);

  const float bleed = s * 0.004;
  const float4 centre = t0.SampleLevel(s0, uv, 0);
  float3 c = float3(t0.SampleLevel(s0, uv + float2(bleed, 0), 0).r, centre.g, t0.SampleLevel(s0, uv - float2(bleed, 0), 0).b);

  const float staticNoise = hash12(input.position.xy + frac(gTime) * 1000.0) - 0.5;
  const float scanline = 0.5 + 0.5 * sin(input.position.y * 3.14159265);
  c = lerp(c, luma(c).xxx, 0.25 * s);
  c = c * (1.0 - 0.12 * s * scanline) + s * (0.06 * staticNoise + 0.25 * band * staticNoise);
  return float4(c, centre.a);
}
