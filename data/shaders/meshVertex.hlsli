// The vertex of every mesh drawn from a model or a built shape: the adapter's first default
// format (position, normal, uv; the uv of models is always 0).

struct MeshVertex {
  float3 position : POSITION;
  float3 normal : NORMAL;
  float2 uv : TEXCOORD0;
};
