// entries: mainVS:vs mainGS:gs mainPS:ps
// Particles as soft round sprites: each point becomes a camera-facing quad in view space of
// its size times gSize, shaded with its colour and faded to the rim.

cbuffer Sprites : register(b0) {
  float4x4 gWorldView;
  float4x4 gProj;
  float2 gSize;
};

struct VertexIn {
  float3 position : POSITION;
  float4 color : COLOR0;
  float2 size : TEXCOORD0;
};

struct SpriteCentre {
  float4 viewPosition : POSITION;
  float4 color : COLOR0;
  float2 size : TEXCOORD0;
};

struct SpriteCorner {
  float4 position : SV_Position;
  float4 color : COLOR0;
  float2 corner : TEXCOORD0;
};

SpriteCentre mainVS(VertexIn input) {
  SpriteCentre output;
  output.viewPosition = mul(float4(input.position, 1.0), gWorldView);
  output.color = input.color;
  output.size = input.size;
  return output;
}

[maxvertexcount(4)]
void mainGS(point SpriteCentre input[1], inout TriangleStream<SpriteCorner> stream) {
  const float2 corners[4] = {float2(-1.0, 1.0), float2(1.0, 1.0), float2(-1.0, -1.0), float2(1.0, -1.0)};
  [unroll]
  for (int i = 0; i < 4; ++i) {
    SpriteCorner output;
    float4 viewPosition = input[0].viewPosition;
    viewPosition.xy += corners[i] * 0.5 * input[0].size * gSize;
    output.position = mul(viewPosition, gProj);
    output.color = input[0].color;
    output.corner = corners[i];
    stream.Append(output);
  }
}

float4 mainPS(SpriteCorner input) : SV_Target {
  const float falloff = saturate(1.0 - dot(input.corner, input.corner));
  return float4(input.color.rgb, input.color.a * falloff * falloff);
}
