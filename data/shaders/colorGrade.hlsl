// entries: VS:vs PS:ps
// A fixed grade of the display picture: cool shadows, warm highlights, a gentle S-curve and a
// touch more saturation. Black stays black: the shadow tint fades out towards it.

#include "data/shaders/post.hlsli"

Texture2D t0 : register(t0);
SamplerState s0 : register(s0);

// Below this luma the shadow tint fades out with the light.
static const float kShadowToe = 0.1;

PostVertex VS(uint id : SV_VertexID) {
  return fullScreenTriangle(id);
}

float4 PS(PostVertex input) : SV_Target {
  const float4 color = t0.SampleLevel(s0, input.uv, 0);
  float3 c = saturate(color.rgb);
  const float y = luma(c);
  // Split toning weighted towards the ends of the range.
  c += float3(-0.02, 0.0, 0.03) * (1.0 - y) * (1.0 - y) * saturate(y / kShadowToe);
  c += float3(0.03, 0.01, -0.02) * y * y;
  // Contrast round the middle grey.
  c = lerp(c, c * c * (3.0 - 2.0 * c), 0.25);
  c = adjustSaturation(c, 1.1);
  return float4(saturate(c), color.a);
}
