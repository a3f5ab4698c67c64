// Hull and domain stages between the vertex and pixel stages, drawn from a patch list.

#include "tests/platform/D3D11TestDevice.h"

namespace {

// Passes the three control points through unchanged. The patch function runs once per patch and
// fixes all factors at 2, so each edge is split in two and new vertices must come from the domain
// stage.
const char* const kHull = R"(
struct V { float4 pos : POSITION; };
struct Patch { float edges[3] : SV_TessFactor; float inside : SV_InsideTessFactor; };
Patch constants(InputPatch<V, 3> patch) {
  Patch p; p.edges[0] = 2; p.edges[1] = 2; p.edges[2] = 2; p.inside = 2; return p;
}
[domain("tri")]
[partitioning("integer")]
[outputtopology("triangle_cw")]
[outputcontrolpoints(3)]
[patchconstantfunc("constants")]
V main(InputPatch<V, 3> patch, uint i : SV_OutputControlPointID) { return patch[i]; })";

// The three weights sum to 1, so each generated point lies in the plane of the original triangle
// and the covered area stays the same. Patch and V repeat the hull's declarations because the two
// stages are linked by matching signatures.
const char* const kDomain = R"(
struct V { float4 pos : POSITION; };
struct Patch { float edges[3] : SV_TessFactor; float inside : SV_InsideTessFactor; };
[domain("tri")]
float4 main(Patch p, float3 uvw : SV_DomainLocation, const OutputPatch<V, 3> patch) : SV_Position {
  return patch[0].pos * uvw.x + patch[1].pos * uvw.y + patch[2].pos * uvw.z;
})";

TEST_F(D3D11Test, PatchesAreTessellatedBetweenTheVertexAndPixelStages) {
  // The position leaves as POSITION, not SV_Position, since the domain shader produces the final
  // one. The corners run clockwise on screen, in line with the hull's triangle_cw, so default
  // culling keeps the triangles.
  auto vs = vertexShader(R"(
struct V { float4 pos : POSITION; };
V main(uint id : SV_VertexID) {
  const float2 corners[3] = { float2(-0.8, 0.8), float2(0.8, 0.8), float2(-0.8, -0.8) };
  V v; v.pos = float4(corners[id], 0.5, 1); return v;
})");
  const auto hullCode = compileHlsl(kHull, "main", Stage::Hull);
  const auto domainCode = compileHlsl(kDomain, "main", Stage::Domain);
  ID3D11HullShader* hs = nullptr;
  ID3D11DomainShader* ds = nullptr;
  ASSERT_EQ(device->CreateHullShader(hullCode.data(), hullCode.size() * 4, nullptr, &hs), S_OK);
  ASSERT_EQ(device->CreateDomainShader(domainCode.data(), domainCode.size() * 4, nullptr, &ds), S_OK);
  auto ps = pixelShader("float4 main() : SV_Target { return float4(0, 1, 1, 1); }");
  RenderTarget t = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  bindTarget(t.view.get());
  // The patch-list values are consecutive, so adding 2 to the one-point value selects three
  // control points, as InputPatch<V, 3> requires.
  context->IASetPrimitiveTopology(static_cast<D3D11_PRIMITIVE_TOPOLOGY>(D3D11_PRIMITIVE_TOPOLOGY_1_CONTROL_POINT_PATCHLIST + 2));
  context->VSSetShader(vs.get(), nullptr, 0);
  context->HSSetShader(hs, nullptr, 0);
  context->DSSetShader(ds, nullptr, 0);
  context->PSSetShader(ps.get(), nullptr, 0);
  context->Draw(3, 0);
  // The triangle fills the upper left, above the diagonal from top right to bottom left of its
  // square mirrored through the centre; (16, 16) is inside it and (56, 56) outside.
  expectRgba(rgba8At(t.texture.get(), 16, 16), {0, 255, 255, 255});
  expectRgba(rgba8At(t.texture.get(), 56, 56), {0, 0, 0, 0});
  hs->Release();
  ds->Release();
}

}  // namespace
