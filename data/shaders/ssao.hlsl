// entries: VS:vs PS:ps
// Screen-space ambient occlusion from G-buffer texture 1 (view-space normal, view-space linear
// depth in alpha; a zero normal or depth where nothing was drawn). Each pixel's view-space
// position is its ray to the far plane scaled by depth / far. Offsets, mirrored by a random
// vector tiled from the 4 x 4 random texture and flipped into the normal's hemisphere, are
// projected back to the screen; a surface found in front of an offset point occludes it in
// proportion to how much it faces the pixel's normal, fading out between gOcclusionFadeStart
// and gOcclusionFadeEnd of depth difference. The access (1 - occlusion)^gOcclusionPower is
// stored with the pixel's depth and normal for the edge-aware blurs (ssaoSurface.hlsli).
// Drawn as a 4-vertex strip.
//
// The offsets come in opposite pairs, which the flip into the hemisphere makes one direction
// of two lengths: a pixel takes one offset of each pair, the even ones or the odd ones in a
// checkerboard, and the blurs, a whole random tile wide, gather both.

#include "data/shaders/post.hlsli"
#include "data/shaders/ssaoSurface.hlsli"

cbuffer Ssao : register(b0) {
  float4 gFrustumCorner;
  float4 gOffsets[14];
  float4x4 gProj;
  float2 gScreenSize;
  float gOcclusionFadeEnd;
  float gOcclusionFadeStart;
  float gOcclusionRadius;
  float gSurfaceEpsilon;
  float gOcclusionPower;
};

Texture2D t0 : register(t0);  // normal and depth
Texture2D t1 : register(t1);  // random vectors

struct SsaoVertex {
  float4 position : SV_Position;
  float2 uv : TEXCOORD0;
  float3 farRay : TEXCOORD1;
};

// Vertices top-left, top-right, bottom-left, bottom-right.
SsaoVertex VS(uint id : SV_VertexID) {
  SsaoVertex output;
  output.uv = float2(id & 1, id >> 1);
  const float2 ndc = output.uv * float2(2, -2) + float2(-1, 1);
  output.position = float4(ndc, 0, 1);
  output.farRay = float3(ndc * gFrustumCorner.xy, gFrustumCorner.z);
  return output;
}

static const int kPairCount = 7;
static const int kRandomTile = 4;

// Point reads: a filtered depth across an object's outline would be a surface that is not there.
float4 normalDepthAt(float2 uv) {
  const int2 texel = clamp(int2(uv * gScreenSize), int2(0, 0), int2(gScreenSize) - 1);
  return t0.Load(int3(texel, 0));
}

bool isBackground(float4 normalDepth) {
  return normalDepth.a <= 0.0 || dot(normalDepth.xyz, normalDepth.xyz) < 1e-6;
}

float occlusionOf(float depthDifference) {
  if (depthDifference <= gSurfaceEpsilon) return 0.0;
  return saturate((gOcclusionFadeEnd - depthDifference) / max(gOcclusionFadeEnd - gOcclusionFadeStart, 1e-4));
}

// What one offset contributes to the occlusion of the pixel at position with normal.
float occlusionAlong(float3 position, float3 normal, float3 mirror, float3 direction) {
  float3 offset = reflect(direction, mirror);
  offset *= (dot(offset, normal) < 0.0 ? -1.0 : 1.0) * gOcclusionRadius;
  const float3 q = position + offset;
  const float4 clip = mul(float4(q, 1.0), gProj);
  const float2 uv = clip.xy / clip.w * float2(0.5, -0.5) + 0.5;
  const float4 found = normalDepthAt(uv);
  // The visible surface along the eye ray through q.
  const float3 r = q * (found.a / q.z);
  const float facing = max(dot(normal, normalize(r - position)), 0.0);
  // Surfaces much nearer than the radius (a foreground object before a distant wall) do not
  // darken what lies behind them.
  const float depthDifference = position.z - r.z;
  const float inRange = saturate(2.0 * gOcclusionRadius / max(abs(depthDifference), 1e-4));
  return isBackground(found) ? 0.0 : facing * occlusionOf(depthDifference) * inRange;
}

float4 PS(SsaoVertex input) : SV_Target {
  const int2 pixel = int2(input.position.xy);
  const float4 normalDepth = t0.Load(int3(pixel, 0));
  // The target is cleared to the background. Discarded, not branched around: the software
  // rasterizer runs both ways of a branch but skips a group of discarded pixels.
  if (isBackground(normalDepth)) discard;
  const float depth = normalDepth.a;
  const float3 normal = normalize(normalDepth.xyz);
  const float3 position = input.farRay * (depth / gFrustumCorner.z);
  const float3 mirror = normalize(t1.Load(int3(pixel % kRandomTile, 0)).xyz * 2.0 - 1.0);
  // One offset of each opposite pair, written out: the software rasterizer does not unroll a
  // loop of this size, and runs a loop far slower.
  const int odd = (pixel.x + pixel.y) & 1;
  float occlusion = occlusionAlong(position, normal, mirror, gOffsets[0 + odd].xyz);
  occlusion += occlusionAlong(position, normal, mirror, gOffsets[2 + odd].xyz);
  occlusion += occlusionAlong(position, normal, mirror, gOffsets[4 + odd].xyz);
  occlusion += occlusionAlong(position, normal, mirror, gOffsets[6 + odd].xyz);
  occlusion += occlusionAlong(position, normal, mirror, gOffsets[8 + odd].xyz);
  occlusion += occlusionAlong(position, normal, mirror, gOffsets[10 + odd].xyz);
  occlusion += occlusionAlong(position, normal, mirror, gOffsets[12 + odd].xyz);
  const float access = 1.0 - occlusion / kPairCount;
  return ssaoTexel(saturate(pow(saturate(access), gOcclusionPower)), depth / gFrustumCorner.z, normal);
}
