// entries: VS:vs PS:ps
// The plain G-buffer writer: a lit, untextured surface in the material of constant buffer 1.
// Seen from both sides, so it also serves meshes drawn without culling.

#include "data/shaders/gbufferCommon.hlsli"

cbuffer Transforms : register(b0) {
  float4x4 gWorldViewProj;
  float4x4 gWorldView;
};

cbuffer Material : register(b1) {
  GBUFFER_MATERIAL_MEMBERS
};

MeshPixelIn VS(MeshVertexIn input) {
  return meshPixelIn(input.position, input.normal, gWorldViewProj, gWorldView);
}

GBufferTargets PS(MeshPixelIn input, bool frontFace : SV_IsFrontFace) {
  return GBUFFER_TWO_SIDED_SAMPLE(input, frontFace);
}
