// entries: mainVS:vs mainGS:gs mainPS:ps
// Segments into the G-buffer as small boxes: each segment (a particle's trail to its position)
// becomes a box along it in view space, gScale.x longer than the segment and gScale.y by
// gScale.z across, its faces wound clockwise seen from outside.

#include "data/shaders/gbufferCommon.hlsli"

cbuffer Transforms : register(b0) {
  float4x4 gWorldView;
  float4x4 gProj;
  float4x4 gWorldViewProj;
  float4 gScale;
};

cbuffer Material : register(b1) {
  GBUFFER_MATERIAL_MEMBERS
};

struct VertexIn {
  float3 position : POSITION;
};

struct SegmentEnd {
  float4 viewPosition : POSITION;
};

struct BoxCorner {
  float4 position : SV_Position;
  float4 viewNormalDepth : NORMAL;
};

static const float kShortestSegment = 1e-6;

// Per face: the axis it faces along, the side, and the axes of its corner offsets s and t,
// chosen so that t x s points out of the box.
static const int kFaceAxis[6] = {0, 0, 1, 1, 2, 2};
static const float kFaceSide[6] = {1.0, -1.0, 1.0, -1.0, 1.0, -1.0};
static const int kFaceS[6] = {2, 1, 0, 2, 1, 0};
static const int kFaceT[6] = {1, 2, 2, 0, 0, 1};
// Strip order of a face's corners as (s, t) signs.
static const float2 kCornerSigns[4] = {float2(-1.0, 1.0), float2(1.0, 1.0), float2(-1.0, -1.0), float2(1.0, -1.0)};

SegmentEnd mainVS(VertexIn input) {
  SegmentEnd output;
  output.viewPosition = mul(float4(input.position, 1.0), gWorldView);
  return output;
}

[maxvertexcount(24)]
void mainGS(line SegmentEnd input[2], inout TriangleStream<BoxCorner> stream) {
  const float3 trail = input[0].viewPosition.xyz;
  const float3 head = input[1].viewPosition.xyz;
  const float segment = length(head - trail);
  const float3 along = segment > kShortestSegment ? (head - trail) / segment : float3(0.0, 0.0, 1.0);
  const float3 helper = abs(along.y) < 0.9 ? float3(0.0, 1.0, 0.0) : float3(1.0, 0.0, 0.0);
  const float3 side = normalize(cross(along, helper));
  const float3 axes[3] = {along, side, cross(along, side)};
  const float extents[3] = {0.5 * (segment + gScale.x), 0.5 * gScale.y, 0.5 * gScale.z};
  const float3 centre = 0.5 * (trail + head);

  [unroll]
  for (int face = 0; face < 6; ++face) {
    const float3 normal = kFaceSide[face] * axes[kFaceAxis[face]];
    const float3 faceCentre = centre + normal * extents[kFaceAxis[face]];
    const float3 s = axes[kFaceS[face]] * extents[kFaceS[face]];
    const float3 t = axes[kFaceT[face]] * extents[kFaceT[face]];
    [unroll]
    for (int corner = 0; corner < 4; ++corner) {
      const float3 viewPosition = faceCentre + kCornerSigns[corner].x * s + kCornerSigns[corner].y * t;
      BoxCorner output;
      output.position = mul(float4(viewPosition, 1.0), gProj);
      output.viewNormalDepth = float4(normal, viewPosition.z);
      stream.Append(output);
    }
    stream.RestartStrip();
  }
}

GBufferTargets mainPS(BoxCorner input) {
  return GBUFFER_MATERIAL_SAMPLE(input.viewNormalDepth.xyz, input.viewNormalDepth.w, 1.0);
}
