// entries: VS:vs PS:ps
// The crystal field into the G-buffer: one small model drawn once per instance, turned and
// scaled by the instance's world rows and tinted by its colour. A mirror plane through
// gKaleidoscopePosition facing gKaleidoscopeNormal folds the field: an instance behind the
// plane moves to its mirror image in front of it and stands on the ripple ground there. Only
// the position is mirrored, so every crystal keeps its winding and its back faces stay culled.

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

// The ground the crystals stand on.
float rippleHeight(float2 xz) {
  return cos(kTwoPi * length(xz) / kRippleWavelength) + kBumpHeight * sin(xz.x) * cos(xz.y);
}

float3 foldedPlace(float3 place) {
  const float3 normal = gKaleidoscopeNormal.xyz;
  const float side = dot(place - gKaleidoscopePosition.xyz, normal);
  // The vertices of one instance run together: the ground is evaluated only for folded ones.
  [branch] if (side < 0.0) {
    place -= 2.0 * side * normal;
    place.y = rippleHeight(place.xz);
  }
  return place;
}

PixelIn VS(VertexIn input) {
  const float3x3 turn = float3x3(input.world0.xyz, input.world1.xyz, input.world2.xyz);
  const float4 position = float4(mul(input.position, turn) + foldedPlace(input.world3.xyz), 1.0);
  PixelIn output;
  output.position = mul(position, gViewProj);
  output.viewPosition = mul(position, gView).xyz;
  output.tint = input.tint;
  return output;
}

GBufferTargets PS(PixelIn input) {
  // Only faces toward the eye are drawn: turn the facet normal to the eye at the view origin.
  const float3 facet = cross(ddx(input.viewPosition), ddy(input.viewPosition));
  const float3 normal = dot(facet, input.viewPosition) < 0.0 ? facet : -facet;
  return GBUFFER_MATERIAL_SAMPLE(normal, input.viewPosition.z, input.tint);
}
