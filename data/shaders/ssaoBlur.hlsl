// entries: VS:vs PSVertical:ps PSHorizontal:ps PSCombine:ps
// Edge-preserving blur of the occlusion along one axis over two random tiles (8 texels: weights
// 1/2, then seven of 1, then 1/2, so that every tile position and both checkerboard colours of
// ssao.hlsl count alike); taps across a change of depth or normal (stored beside the
// occlusion) are left out. Both blurs pass the surface on. PSCombine darkens the picture by the
// occlusion.

#include "data/shaders/post.hlsli"
#include "data/shaders/ssaoSurface.hlsli"

Texture2D t0 : register(t0);
Texture2D t1 : register(t1);

// Depth difference, as a fraction of the nearer depth, beyond which a tap is another surface.
static const float kEdgeDepthRatio = 0.2;
static const float kNearestDepth = 1e-5;
// Normals less alike than this belong to another surface.
static const float kEdgeNormalDot = 0.8;

PostVertex VS(uint id : SV_VertexID) {
  return fullScreenTriangle(id);
}

// The blur's running sums: occlusion times weight, and weight.
struct BlurSums {
  float occlusion;
  float weight;
};

// The centre texel's surface, which the taps are compared with.
struct BlurCentre {
  int2 pixel;
  int2 last;
  float depth;
  float tolerance;
  float3 normal;
};

void addTap(inout BlurSums sums, BlurCentre centre, int2 offset, float weight) {
  const float4 tap = t0.Load(int3(clamp(centre.pixel + offset, int2(0, 0), centre.last), 0));
  const bool edge = abs(ssaoDepth(tap) - centre.depth) > centre.tolerance ||
                    dot(decodeSsaoNormal(tap.a), centre.normal) < kEdgeNormalDot;
  const float w = edge ? 0.0 : weight;
  sums.occlusion += tap.r * w;
  sums.weight += w;
}

// Taps written out, not looped: see ssao.hlsl.
float4 blur(int2 pixel, int2 axis) {
  uint width, height;
  t0.GetDimensions(width, height);
  const float4 texel = t0.Load(int3(pixel, 0));
  // The background stays as cleared (see ssao.hlsl for the discard).
  if (isSsaoBackground(texel)) discard;
  BlurCentre centre;
  centre.pixel = pixel;
  centre.last = int2(width, height) - 1;
  centre.depth = ssaoDepth(texel);
  centre.tolerance = kEdgeDepthRatio * max(centre.depth, kNearestDepth);
  centre.normal = decodeSsaoNormal(texel.a);
  BlurSums sums;
  sums.occlusion = texel.r;
  sums.weight = 1.0;
  addTap(sums, centre, -axis, 1.0);
  addTap(sums, centre, axis, 1.0);
  addTap(sums, centre, -2 * axis, 1.0);
  addTap(sums, centre, 2 * axis, 1.0);
  addTap(sums, centre, -3 * axis, 1.0);
  addTap(sums, centre, 3 * axis, 1.0);
  addTap(sums, centre, -4 * axis, 0.5);
  addTap(sums, centre, 4 * axis, 0.5);
  return float4(sums.occlusion / sums.weight, texel.gba);
}

float4 PSVertical(PostVertex input) : SV_Target {
  return blur(int2(input.position.xy), int2(0, 1));
}

float4 PSHorizontal(PostVertex input) : SV_Target {
  return blur(int2(input.position.xy), int2(1, 0));
}

float4 PSCombine(PostVertex input) : SV_Target {
  const int3 pixel = int3(input.position.xy, 0);
  const float4 color = t0.Load(pixel);
  return float4(color.rgb * ssaoAccess(t1.Load(pixel)), color.a);
}
