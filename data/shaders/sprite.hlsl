// entries: mainVS:vs mainPS:ps
// Screen images over the finished frame: the unit quad placed in pixels by gWorldViewProj, the
// image sampled upright, its alpha scaled by gFade.

cbuffer Sprite : register(b0) {
  float4x4 gWorldViewProj;
  float gFade;
};

Texture2D gImage : register(t0);
SamplerState gImageSampler : register(s0);

struct VertexIn {
  float3 position : POSITION;
  float3 normal : NORMAL;
  float2 uv : TEXCOORD0;
};

struct PixelIn {
  float4 position : SV_Position;
  float2 uv : TEXCOORD0;
};

PixelIn mainVS(VertexIn input) {
  PixelIn output;
  output.position = mul(float4(input.position, 1.0), gWorldViewProj);
  output.uv = input.uv;
  return output;
}

float4 mainPS(PixelIn input) : SV_Target {
  const float4 color = gImage.Sample(gImageSampler, input.uv);
  return float4(color.rgb, color.a * gFade);
}
