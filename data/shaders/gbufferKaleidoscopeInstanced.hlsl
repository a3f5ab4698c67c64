// entries: VS:vs PS:ps
// The crystal field into the G-buffer: one small model drawn once per instance, turned and
// scaled by the instance's world rows and tinted by its colour.
//
// The plane through gKaleidoscopePosition facing gKaleidoscopeNormal is a mirror standing in the
// 10 x 10 patch. The side it faces keeps its crystals, and the far side shows their reflection
// in place of its own, re-seated on the ripple ground there: every crystal near the mirror has
// its twin across it, in the same tint and pulsing with it, and the far side swings as the
// plane rocks. Where no reflection reaches (the image of the near side is a turned half-square
// that leaves two corners of the far side open) the far side keeps its own crystals, and
// reflections that would leave the patch are not drawn, so both sides of every tile are covered
// as densely as the field itself and nothing spills into the neighbouring tiles.
//
// The model holds the shard and then its mirror image in x: the shard is drawn at the crystal's
// place, the image at its reflection. Mirroring the image once more, through the plane, gives
// the shard's own faces wound as seen from outside, so back faces stay culled on both sides. The
// ground under a reflection is evaluated only for the image's corners, which run together.

#include "data/shaders/gbufferCommon.hlsli"

cbuffer Transforms : register(b0) {
  float4x4 gViewProj;
  float4x4 gView;
};

cbuffer Material : register(b1) {
  GBUFFER_MATERIAL_MEMBERS
  float4 gKaleidoscopeNormal;
  float4 gKaleidoscopePosition;
};

struct VertexIn {
  float3 position : POSITION;
  float4 world0 : WORLD0;
  float4 world1 : WORLD1;
  float4 world2 : WORLD2;
  float4 world3 : WORLD3;
  float3 tint : COLOR0;
};

struct PixelIn {
  float4 position : SV_Position;
  float3 viewPosition : TEXCOORD0;
  float3 tint : COLOR0;
};

static const float kTwoPi = 6.2831855;
static const float kRippleWavelength = 10.0;
static const float kBumpHeight = 0.25;
static const float kPatchHalf = 5.0;
// The shard's corners (four triangles) come first in the model.
static const uint kShardCorners = 12;
// A clip position beyond the far plane: triangles made of it are dropped before rasterising.
static const float4 kNotDrawn = float4(0.0, 0.0, 2.0, 1.0);

// The ground the crystals stand on.
float rippleHeight(float2 xz) {
  return cos(kTwoPi * length(xz) / kRippleWavelength) + kBumpHeight * sin(xz.x) * cos(xz.y);
}

float3 mirrored(float3 direction) {
  return direction - 2.0 * dot(direction, gKaleidoscopeNormal.xyz) * gKaleidoscopeNormal.xyz;
}

bool inPatch(float2 xz) {
  return all(abs(xz) <= kPatchHalf);
}

PixelIn VS(VertexIn input, uint vertexId : SV_VertexID) {
  const float3x3 turn = float3x3(input.world0.xyz, input.world1.xyz, input.world2.xyz);
  const float3 place = input.world3.xyz;
  const float3 toPlace = place - gKaleidoscopePosition.xyz;
  const bool facesMirror = dot(toPlace, gKaleidoscopeNormal.xyz) >= 0.0;
  float3 mirrorPlace = gKaleidoscopePosition.xyz + mirrored(toPlace);
  const bool reflected = inPatch(mirrorPlace.xz);
  const bool reflection = vertexId >= kShardCorners;
  const bool drawn = reflection ? facesMirror && reflected : facesMirror || !reflected;

  float3 position = place + mul(input.position, turn);
  [branch] if (reflection && drawn) {
    mirrorPlace.y = rippleHeight(mirrorPlace.xz);
    position = mirrorPlace + mirrored(mul(input.position * float3(-1.0, 1.0, 1.0), turn));
  }
  PixelIn output;
  output.position = drawn ? mul(float4(position, 1.0), gViewProj) : kNotDrawn;
  output.viewPosition = mul(float4(position, 1.0), gView).xyz;
  output.tint = input.tint;
  return output;
}

GBufferTargets PS(PixelIn input) {
  // Only faces toward the eye are drawn: turn the facet normal to the eye at the view origin.
  const float3 facet = cross(ddx(input.viewPosition), ddy(input.viewPosition));
  const float3 normal = dot(facet, input.viewPosition) < 0.0 ? facet : -facet;
  return GBUFFER_MATERIAL_SAMPLE(normal, input.viewPosition.z, input.tint);
}
