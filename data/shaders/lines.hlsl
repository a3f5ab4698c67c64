// entries: mainVS:vs mainGS:gs mainPS:ps
// Thin lines: each segment becomes a quad facing the camera, gWidth wide in view space but never
// much under a pixel at its depth, in one plain bright colour.

cbuffer Lines : register(b0) {
  float4x4 gWorldView;
  float4x4 gProj;
  float gWidth;
};

// The narrowest quad, as a width per unit of view depth (about a pixel of a 1024 cube face).
static const float kMinimumWidthPerDepth = 0.002;
static const float3 kLineColor = float3(0.75, 0.82, 1.0);

struct LineVertex {
  float3 position : POSITION;
};

struct LineEnd {
  float4 viewPosition : POSITION;
};

struct QuadCorner {
  float4 position : SV_Position;
};

LineEnd mainVS(LineVertex input) {
  LineEnd output;
  output.viewPosition = mul(float4(input.position, 1.0), gWorldView);
  return output;
}

[maxvertexcount(4)]
void mainGS(line LineEnd input[2], inout TriangleStream<QuadCorner> stream) {
  const float3 a = input[0].viewPosition.xyz;
  const float3 b = input[1].viewPosition.xyz;
  // Across the segment and across the line of sight to its middle.
  const float3 across = cross(b - a, 0.5 * (a + b));
  const float acrossLength = length(across);
  if (acrossLength <= 1e-12) return;
  const float3 side = across / acrossLength;
  const float3 ends[2] = {a, b};
  [unroll]
  for (int i = 0; i < 4; ++i) {
    const float3 end = ends[i >> 1];
    const float halfWidth = 0.5 * max(gWidth, kMinimumWidthPerDepth * abs(end.z));
    QuadCorner output;
    output.position = mul(float4(end + side * ((i & 1) == 0 ? -halfWidth : halfWidth), 1.0), gProj);
    stream.Append(output);
  }
}

float4 mainPS(QuadCorner input) : SV_Target {
  return float4(kLineColor, 1.0);
}
