// entries: mainVS:vs mainPS:ps
// Fills the target with one colour: a full-screen triangle made from the vertex index.

cbuffer Fill : register(b0) {
  float4 gColor;
};

float4 mainVS(uint id : SV_VertexID) : SV_Position {
  const float2 uv = float2((id << 1) & 2, id & 2);
  return float4(uv * float2(2, -2) + float2(-1, 1), 0, 1);
}

float4 mainPS(float4 position : SV_Position) : SV_Target {
  return gColor;
}
