// entries: mainVS:vs mainPS:ps
// The split-sum environment BRDF table: for n.v along u and roughness along v (texel centres),
// the scale (r) and bias (g) that turn F0 into the reflectance of a prefiltered environment.

#include "data/shaders/lighting.hlsli"

static const uint kSampleCount = 64;

FullScreenOut mainVS(uint id : SV_VertexID) {
  return fullScreenVertex(id);
}

float4 mainPS(FullScreenOut input) : SV_Target {
  const float nv = max(input.uv.x, 1e-4);
  const float alpha = input.uv.y * input.uv.y;
  const float3 toEye = float3(sqrt(1.0 - nv * nv), 0, nv);
  float scale = 0;
  float bias = 0;
  for (uint i = 0; i < kSampleCount; ++i) {
    const float3 halfway = ggxHalfVector(hammersley(i, kSampleCount), alpha);
    const float vh = dot(toEye, halfway);
    const float3 toLight = 2.0 * vh * halfway - toEye;
    const float nl = toLight.z;
    if (nl > 0.0) {
      const float nh = saturate(halfway.z);
      // pdf-weighted G term: G x v.h / (n.h x n.v), with G = 4 n.l n.v x visibility.
      const float g = smithVisibility(nl, nv, alpha) * 4.0 * nl * saturate(vh) / max(nh, 1e-4);
      const float fc = pow(1.0 - saturate(vh), 5.0);
      scale += (1.0 - fc) * g;
      bias += fc * g;
    }
  }
  return float4(scale / kSampleCount, bias / kSampleCount, 0, 0);
}
