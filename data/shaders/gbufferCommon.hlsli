// What every G-buffer writer shares: the four targets and their layout (toolkit/GBuffer.h), the
// material members of constant buffer 1, and the packing of one surface sample.
//
//   target  rgb                        a
//   0       base colour                metalness
//   1       view-space unit normal     view-space depth (z)
//   2       specular colour            roughness
//   3       emissive colour            1

struct GBufferTargets {
  float4 baseColor : SV_Target0;
  float4 normalDepth : SV_Target1;
  float4 specular : SV_Target2;
  float4 emissive : SV_Target3;
};

// Declared inside each writer's cbuffer at register(b1), beside the writer's own members.
#define GBUFFER_MATERIAL_MEMBERS \
  float4 gBaseColor;             \
  float4 gSpecularMapColor;      \
  float gRoughness;              \
  float gMetalness;              \
  float4 gEmissiveColor;

GBufferTargets packGBuffer(float3 baseColor, float metalness, float3 viewNormal, float viewDepth, float3 specular,
                           float roughness, float3 emissive) {
  GBufferTargets output;
  output.baseColor = float4(baseColor, metalness);
  output.normalDepth = float4(normalize(viewNormal), viewDepth);
  output.specular = float4(specular, roughness);
  output.emissive = float4(emissive, 1.0);
  return output;
}

// The surface sample with the material of constant buffer 1, its base colour multiplied by tint.
#define GBUFFER_MATERIAL_SAMPLE(viewNormal, viewDepth, tint)                                          \
  packGBuffer(gBaseColor.rgb * (tint), gMetalness, viewNormal, viewDepth, gSpecularMapColor.rgb, gRoughness, \
              gEmissiveColor.rgb)
