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
// Taps each side: a loop of up to 32 turns is unrolled, a longer one runs far slower.
static const int kBlurTaps = 15;
static const float kBlurSigmaTaps = kBlurTaps / 2.5;
static const float kCubeFaceAngle = kPi / 2.0;  // radians across one face
static const float kDiffuseSpread = 0.8;
static const int kRingTaps = 8;
// Cones narrower than this need no ring.
static const float kSharpSpread = 1e-3;

FullScreenOut VS(uint id : SV_VertexID) {
  return fullScreenVertex(id);
}

uint environmentLevels(out float size) {
  uint width, height, levels;
  environment.GetDimensions(0, width, height, levels);
  size = width;
  return levels;
}

// The mip level whose texels are spread radians wide, as far as the cube has levels.
float levelFor(float spread) {
  float size;
  const uint levels = environmentLevels(size);
  return min(log2(max(spread * size / kCubeFaceAngle, 1.0)), levels - 1.0);
}

// The environment around direction over a cone of half-angle spread (radians), from one
// filtered tap of the level, widened where its texels are narrower than the cone (a capture
// cube has only one level) by a ring of eight more taps. The ring is a loop, which the
// rasterizer skips for a group of pixels none of which needs it (it would run a branch).
float3 environmentCone(float3 direction, float spread, float level) {
  float size;
  environmentLevels(size);
  const float ringSpread = spread - kCubeFaceAngle * exp2(level) / size;
  const int ringTaps = ringSpread > kSharpSpread ? kRingTaps : 0;
  float3 sum = environment.SampleLevel(environmentSampler, direction, level).rgb;
  const float3 helper = abs(direction.y) < 0.99 ? float3(0, 1, 0) : float3(1, 0, 0);
  const float3 tangent = normalize(cross(helper, direction)) * ringSpread;
  const float3 bitangent = cross(direction, tangent);
  [loop] for (int i = 0; i < ringTaps; ++i) {
    const float angle = i * (2.0 * kPi / kRingTaps);
    const float3 offset = tangent * cos(angle) + bitangent * sin(angle);
    sum += environment.SampleLevel(environmentSampler, normalize(direction + offset), level).rgb;
  }
  return sum / (1 + ringTaps);
}

// The split-sum scale and bias of F0 (point sampled: the coordinates stay half a texel inside).
float2 brdfAt(float nv, float roughness) {
  const float halfTexel = 0.5 / kBrdfTableSize;
  return brdfTable.Sample(brdfSampler, clamp(float2(nv, roughness), halfTexel, 1.0 - halfTexel)).rg;
}

float4 PS(FullScreenOut input) : SV_Target {
  const Surface s = readSurface(input.position.xy, gInvWorldViewProj, gInvView);
  const float3 glow = s.emissive + bloom.Sample(bloomSampler, input.uv).rgb * gEmissiveBloomIntensity;
  if (!s.lit) {
    // Adding nothing: discarded, which lets the rasterizer skip a group of such pixels.
    if (all(glow == 0.0)) discard;
    return float4(boundedLight(glow), 0);
  }

  const float3 toEye = normalize(gEyePos.xyz - s.position);
  const float nv = saturate(dot(s.normal, toEye));
  const float3 reflected = reflect(-toEye, s.normal);
  const float2 brdf = brdfAt(nv, s.roughness);

  const float spread = s.roughness * s.roughness;
  const float3 specular = environmentCone(reflected, spread, levelFor(spread)) * (s.f0 * brdf.x + brdf.y);
  // Diffuse light from the coarsest level.
  float size;
  const float3 diffuse =
      environmentCone(s.normal, kDiffuseSpread, environmentLevels(size) - 1.0) * s.diffuseColor;
  return float4(boundedLight(diffuse + specular + glow), 0);
}

// Gaussian blur of blurSource along step (uv per bloom texel) over the bloom radius (2.5 standard
// deviations), in 2 x kBlurTaps + 1 filtered taps.
float4 blur(float2 uv, float2 step) {
  const float radius = max(gEmissiveBloomRadius, 0.0);
  float4 sum = 0;
  float weights = 0;
  [unroll] for (int i = -kBlurTaps; i <= kBlurTaps; ++i) {
    const float offset = radius * i / kBlurTaps;
    const float weight = exp(-0.5 * (i * i) / (kBlurSigmaTaps * kBlurSigmaTaps));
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
