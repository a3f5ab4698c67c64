// entries: mainVS:vs mainGS:gs mainPS:ps
// Particles as soft round sprites: each point becomes a camera-facing quad in view space of
// its size times gSize, shaded with its colour and faded to the rim, its alpha the opacity.
// Far away a particle is seen through the air between as haze: from kHazeNear to kHazeFar view
// units it widens into a faint glow with a long soft falloff, whose area its alpha sets (up to
// kHazeGrowth times its size across), so that a mote's glow swells and shrinks as it fades in
// and out.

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
  float haze : TEXCOORD1;  // 0 for the near sprite, 1 for the far glow
};

// Nearer than kHazeNear a sprite is its size exactly.
static const float kHazeNear = 64.0;
static const float kHazeFar = 144.0;
// The far glow's largest size against the particle's, and its opacity.
static const float kHazeGrowth = 36.0;
static const float kHazeOpacity = 0.025;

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
  const float4 centre = input[0].viewPosition;
  const float haze = smoothstep(kHazeNear, kHazeFar, centre.z);
  const float glowGrowth = kHazeGrowth * sqrt(saturate(input[0].color.a));
  const float2 halfSize = 0.5 * input[0].size * lerp(1.0, glowGrowth, haze) * gSize;
  // The quad stays at the centre's depth, so its corners are the centre's clip position moved
  // across by the projection's scales; a sprite wholly outside the view (behind the camera among
  // them) makes no vertices.
  const float4 clip = mul(centre, gProj);
  const float2 reach = halfSize * float2(gProj[0][0], gProj[1][1]);
  if (clip.z < 0.0 || clip.z > clip.w || any(abs(clip.xy) - abs(reach) > clip.w)) return;
  [unroll]
  for (int i = 0; i < 4; ++i) {
    SpriteCorner output;
    output.position = clip + float4(corners[i] * reach, 0.0, 0.0);
    output.color = input[0].color;
    output.corner = corners[i];
    output.haze = haze;
    stream.Append(output);
  }
}

float4 mainPS(SpriteCorner input) : SV_Target {
  const float rim = saturate(1.0 - dot(input.corner, input.corner));
  // The near sprite's falloff, rim^2, times its alpha; the glow's, faint and longer, rim^3.
  return float4(input.color.rgb, rim * rim * lerp(input.color.a, kHazeOpacity * rim, input.haze));
}
