// entries: VS:vs PS:ps
// A flat colour: the tunnel rings as the cube capture sees them.

#include "data/shaders/meshVertex.hlsli"

cbuffer Flat : register(b0) {
  float4x4 gWorldViewProj;
  float4 gColor;
};

float4 VS(MeshVertexIn input) : SV_Position {
  return mul(float4(input.position, 1.0), gWorldViewProj);
}

float4 PS() : SV_Target {
  return gColor;
}
