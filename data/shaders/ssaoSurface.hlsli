// The texels of the occlusion targets (8 bits a channel): the occlusion, 1 - access, in red;
// for the edge-aware blurs the nearness, 1 - depth / far, in green and blue (16 bits) and the
// view-space normal in alpha (octahedral, 4 bits a coordinate). A cleared texel, all zero, is
// the background: no occlusion, at the far plane.

static const float kNormalSteps = 15.0;

float2 encodeSsaoDepth(float fraction) {
  const float scaled = saturate(fraction) * 255.0;
  return float2(floor(scaled) / 255.0, frac(scaled));
}

float decodeSsaoDepth(float2 encoded) {
  return encoded.x + encoded.y / 255.0;
}

float2 octahedralWrap(float2 p) {
  return (1.0 - abs(p.yx)) * float2(p.x >= 0.0 ? 1.0 : -1.0, p.y >= 0.0 ? 1.0 : -1.0);
}

float encodeSsaoNormal(float3 normal) {
  float2 p = normal.xy / (abs(normal.x) + abs(normal.y) + abs(normal.z));
  if (normal.z < 0.0) p = octahedralWrap(p);
  const float2 q = round(saturate(p * 0.5 + 0.5) * kNormalSteps);
  return (q.x * 16.0 + q.y) / 255.0;
}

float3 decodeSsaoNormal(float encoded) {
  const float code = round(encoded * 255.0);
  const float qx = floor(code / 16.0);
  const float2 p = float2(qx, code - qx * 16.0) / kNormalSteps * 2.0 - 1.0;
  float3 normal = float3(p, 1.0 - abs(p.x) - abs(p.y));
  if (normal.z < 0.0) normal.xy = octahedralWrap(normal.xy);
  return normalize(normal);
}

float4 ssaoTexel(float access, float depthFraction, float3 normal) {
  return float4(1.0 - access, encodeSsaoDepth(1.0 - depthFraction), encodeSsaoNormal(normal));
}

float ssaoAccess(float4 texel) {
  return 1.0 - texel.r;
}

// The depth as a fraction of the far plane.
float ssaoDepth(float4 texel) {
  return 1.0 - decodeSsaoDepth(texel.gb);
}

bool isSsaoBackground(float4 texel) {
  return texel.g == 0.0 && texel.b == 0.0;
}
