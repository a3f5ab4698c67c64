// entries: mainVS:vs mainPS:ps
// The sky box: the environment cube sampled (top level) in the direction of each box point from the
// origin, tinted by gColor.

cbuffer SkyBox : register(b0) {
  float4x4 gWorldViewProj;
  float4 gColor;
};

TextureCube gEnvironment : register(t0);
SamplerState gEnvironmentSampler : register(s0);

struct VertexIn {
  float3 position : POSITION;
  float3 normal : NORMAL;
  float2 uv : TEXCOORD0;
};

struct PixelIn {
  float4 position : SV_Position;
  float3 direction : TEXCOORD0;
};

PixelIn mainVS(VertexIn input) {
  PixelIn output;
  output.position = mul(float4(input.position, 1.0), gWorldViewProj);
  output.direction = input.position;
  return output;
}

float4 mainPS(PixelIn input) : SV_Target {
  return gEnvironment.SampleLevel(gEnvironmentSampler, input.direction, 0) * gColor;
}
