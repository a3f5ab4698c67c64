// entries: VS:vs PS:ps
// Glass of gColor reflecting the environment cube of slot 0 as seen from gEyePos, more strongly
// towards grazing angles (Schlick's Fresnel term); alpha about gColor.a, rising to opaque where
// the reflection is total. The cube's 8-bit white stands for the bright glow it captured. Seen
// from both sides.

#include "data/shaders/meshVertex.hlsli"

cbuffer Glass : register(b0) {
  float4x4 gWorldViewProj;
  float4x4 gWorld;
  float4 gColor;
  float4 gEyePos;
};

TextureCube gEnvironment : register(t0);
SamplerState gEnvironmentSampler : register(s0);

// A coated visor: a strong reflection even when seen head-on.
static const float kReflectanceAtNormal = 0.35;
static const float kCaptureGain = 3.0;

struct PixelIn {
  float4 position : SV_Position;
  float3 worldNormal : NORMAL;
  float3 worldPosition : TEXCOORD0;
};

PixelIn VS(MeshVertexIn input) {
  PixelIn output;
  output.position = mul(float4(input.position, 1.0), gWorldViewProj);
  output.worldNormal = mul(float4(input.normal, 0.0), gWorld).xyz;
  output.worldPosition = mul(float4(input.position, 1.0), gWorld).xyz;
  return output;
}

float4 PS(PixelIn input) : SV_Target {
  const float3 toEye = normalize(gEyePos.xyz - input.worldPosition);
  float3 normal = normalize(input.worldNormal);
  if (dot(normal, toEye) < 0.0) normal = -normal;
  const float3 reflected = gEnvironment.Sample(gEnvironmentSampler, reflect(-toEye, normal)).rgb;
  const float cosine = saturate(dot(normal, toEye));
  const float fresnel = kReflectanceAtNormal + (1.0 - kReflectanceAtNormal) * pow(1.0 - cosine, 5.0);
  const float3 color = gColor.rgb * (1.0 - fresnel) + reflected * kCaptureGain * fresnel;
  return float4(color, lerp(gColor.a, 1.0, fresnel * fresnel));
}
