// entries: VS:vs GS:gs PS:ps
// The rings as thin polished tubes. Each line segment with its two neighbours becomes a strip
// from point 1 to point 2 facing the eye; its edges at each end lie across the tangent the
// neighbours give there, so the strips of a ring meet edge to edge. The pixel stage turns the
// normal across the strip toward its edges as a tube's would, by gScale.z of a half round (less
// than round keeps the rims of one-pixel lines from flickering). A tube is gScale.y thick
// (radius, world units) but never thinner on screen than kMinScreenRadius of the picture's
// half-height, so far rings stay unbroken at small sizes. The roughness written is the
// material's widened by the normal's turn across the pixel, so the highlight of a thin tube
// stays on it instead of sparkling. gScale.x is not read; the vertex normals are zero and not
// read either.

#include "data/shaders/gbufferCommon.hlsli"

cbuffer Transforms : register(b0) {
  float4x4 gWorldViewProj;
  float4x4 gWorldView;
  float4x4 gProj;
  float4 gScale;
};

cbuffer Material : register(b1) {
  GBUFFER_MATERIAL_MEMBERS
};

struct VertexIn {
  float3 position : POSITION;
};

struct RingPoint {
  float3 viewPosition : POSITION;
};

struct TubePixel {
  float4 position : SV_Position;
  float3 viewPosition : TEXCOORD0;
  float3 side : TEXCOORD1;    // across the strip, view space
  float3 facing : TEXCOORD2;  // the strip's middle normal, towards the eye
  float across : TEXCOORD3;   // -1 at one edge, 1 at the other
};

RingPoint VS(VertexIn input) {
  RingPoint output;
  output.viewPosition = mul(float4(input.position, 1.0), gWorldView).xyz;
  return output;
}

// Unit length, or zero for a vector too short to have a direction.
float3 safeNormalize(float3 v) {
  const float lengthSquared = dot(v, v);
  return lengthSquared > 1e-20 ? v * rsqrt(lengthSquared) : float3(0.0, 0.0, 0.0);
}

static const float kMinScreenRadius = 0.004;

float tubeRadius(float3 centre) {
  return max(gScale.y, kMinScreenRadius * centre.z / gProj._22);
}

// 1 for each side of the view (right, left, top, bottom) the tube round the point lies wholly
// beyond. Clip coordinates are linear in the point, so a segment whose two ends lie beyond the
// same side is out of view.
float4 beyondSides(float3 centre) {
  const float4 p = mul(float4(centre, 1.0), gProj);
  const float2 slack = tubeRadius(centre) * (float2(gProj._11, gProj._22) + 1.0);
  return float4(p.x - slack.x > p.w, -p.x - slack.x > p.w, p.y - slack.y > p.w, -p.y - slack.y > p.w);
}

TubePixel tubeEdge(float3 centre, float3 side, float3 facing, float across) {
  TubePixel output;
  output.viewPosition = centre + side * (across * tubeRadius(centre));
  output.position = mul(float4(output.viewPosition, 1.0), gProj);
  output.side = side;
  output.facing = facing;
  output.across = across;
  return output;
}

[maxvertexcount(4)]
void GS(lineadj RingPoint input[4], inout TriangleStream<TubePixel> stream) {
  const float3 first = input[1].viewPosition;
  const float3 last = input[2].viewPosition;
  if (any(beyondSides(first) * beyondSides(last)) || max(first.z, last.z) < -gScale.y) return;
  [unroll]
  for (int end = 1; end <= 2; ++end) {
    const float3 centre = input[end].viewPosition;
    const float3 tangent = input[end + 1].viewPosition - input[end - 1].viewPosition;
    const float3 side = safeNormalize(cross(tangent, -centre));
    const float3 facing = safeNormalize(cross(side, tangent));
    stream.Append(tubeEdge(centre, side, facing, -1.0));
    stream.Append(tubeEdge(centre, side, facing, 1.0));
  }
}

GBufferTargets PS(TubePixel input) {
  const float across = clamp(input.across, -1.0, 1.0) * gScale.z;
  const float3 normal = input.side * across + input.facing * sqrt(1.0 - across * across);
  return packGBuffer(gBaseColor.rgb, gMetalness, normal, input.viewPosition.z, gSpecularMapColor.rgb,
                     pixelRoughness(gRoughness, normal), gEmissiveColor.rgb);
}
