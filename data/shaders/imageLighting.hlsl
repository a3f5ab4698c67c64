// entries: VS:vs PS:ps PSVerticalB:ps PSHorizontalB:ps
// Image-based lighting from an environment cube and the BRDF table, with the emissive colour
// and its bloom, added onto the lit target (PS); and the two passes of the separable emissive
// bloom blur into the half-size bloom targets (PSVerticalB from the emissive texture,
// PSHorizontalB from the vertical result).

#include "data/shaders/lighting.hlsli"

cbuffer Pass : register(b0) {
  float4x4 gInvWorldViewProj;
  float4x4 gInvView;
  float4 gEyePos;
  float gEmissiveBloomIntensity;
  float gEmissiveBloomRadius;  // in texels of the half-size bloom targets
};

TextureCube environment : register(t5);
Texture2D brdfTable : register(t6);
Texture2D bloom : register(t7);
SamplerState environmentSampler : register(s5);
SamplerState brdfSampler : register(s6);
SamplerState bloomSampler : register(s7);

Texture2D blurSource : register(t0);
SamplerState blurSampler : register(s0);

static const float kBrdfTableSize = 512.0;
static const int kBlurTaps = 24;

FullScreenOut VS(uint id : SV_VertexID) {
  return fullScreenVertex(id);
}

// The environment around direction, widened by spread (a cone of nine taps) for rough lobes
// and for cubes with few mip levels; mip from 0 (sharp) to 1 (the smallest level).
float3 environmentCone(float3 direction, float spread, float mip) {
  uint size, height, levels;
  environment.GetDimensions(0, size, height, levels);
  const float level = mip * (levels - 1.0);
  const float3 helper = abs(direction.y) < 0.99 ? float3(0, 1, 0) : float3(1, 0, 0);
  const float3 tangent = normalize(cross(helper, direction));
  const float3 bitangent = cross(direction, tangent);
  float3 sum = environment.SampleLevel(environmentSampler, direction, level).rgb;
  [unroll] for (int i = 0; i < 8; ++i) {
    const float angle = i * (kPi / 4.0);
    const float3 offset = (tangent * cos(angle) + bitangent * sin(angle)) * spread;
    sum += environment.SampleLevel(environmentSampler, normalize(direction + offset), level).rgb;
  }
  return sum / 9.0;
}

float4 PS(FullScreenOut input) : SV_Target {
  const Surface s = readSurface(input.position.xy, gInvWorldViewProj, gInvView);
  const float3 glow = s.emissive + bloom.Sample(bloomSampler, input.uv).rgb * gEmissiveBloomIntensity;
  if (!s.lit) return float4(glow, 0);

  const float3 toEye = normalize(gEyePos.xyz - s.position);
  const float nv = saturate(dot(s.normal, toEye));
  const float3 reflected = reflect(-toEye, s.normal);
  const float halfTexel = 0.5 / kBrdfTableSize;
  const float2 brdf = brdfTable.Sample(brdfSampler, clamp(float2(nv, s.roughness), halfTexel, 1.0 - halfTexel)).rg;

  const float3 specular = environmentCone(reflected, s.roughness * s.roughness, s.roughness) * (s.f0 * brdf.x + brdf.y);
  const float3 diffuse = environmentCone(s.normal, 0.8, 1.0) * s.diffuseColor;
  return float4(diffuse + specular + glow, 0);
}

// Gaussian blur of blurSource along step (uv per bloom texel) over the bloom radius.
float4 blur(float2 uv, float2 step) {
  const float radius = max(gEmissiveBloomRadius, 0.0);
  const float sigma = max(radius / 2.5, 1e-3);
  float4 sum = 0;
  float weights = 0;
  [unroll] for (int i = -kBlurTaps; i <= kBlurTaps; ++i) {
    const float offset = radius * i / kBlurTaps;
    const float weight = exp(-0.5 * offset * offset / (sigma * sigma));
    sum += blurSource.SampleLevel(blurSampler, uv + step * offset, 0) * weight;
    weights += weight;
  }
  return sum / weights;
}

float4 PSVerticalB(FullScreenOut input) : SV_Target {
  uint width, height;
  blurSource.GetDimensions(width, height);
  // The source is the full-size emissive texture: one bloom texel is two of its rows.
  return blur(input.uv, float2(0, 2.0 / height));
}

float4 PSHorizontalB(FullScreenOut input) : SV_Target {
  uint width, height;
  blurSource.GetDimensions(width, height);
  return blur(input.uv, float2(1.0 / width, 0));
}
