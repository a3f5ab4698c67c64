// The adapter's position-normal-uv vertex, as every program drawing a mesh reads it (the uv of
// models is always 0).

struct MeshVertexIn {
  float3 position : POSITION;
  float3 normal : NORMAL;
  float2 uv : TEXCOORD0;
};
