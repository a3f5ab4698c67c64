/*
 * Checks a cube-map camera by its matrices, then by its pictures. The first test compares the face
 * views and projection with values for row vectors, where the translation sits in the last row.
 * The second puts the camera inside a box coloured by its normals, draws the box once per face
 * into that face's slice, and reads the slices back to see which wall each one holds.
 */
#include "toolkit/CubeCamera.h"

#include "engine/Adapter.h"
#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/DrawCall.h"
#include "engine/Geometry.h"
#include "engine/RenderState.h"
#include "engine/RenderTargetSet.h"
#include "engine/Shader.h"
#include "engine/ShaderCompile.h"
#include "tests/engine/ScreenFixture.h"
#include "toolkit/MeshBuilder.h"

#include <memory>

namespace {

using CubeCapture = ScreenTest;

// Outward box normals as colours: +X red, -X dark cyan ... each face of the box its own colour.
constexpr const char* kFaceColourSource = R"(
cbuffer Transform : register(b0) { float4x4 gWorldViewProj; };
struct VertexIn { float3 position : POSITION; float3 normal : NORMAL; float2 uv : TEXCOORD0; };
struct VertexOut { float4 position : SV_Position; float3 normal : NORMAL; };
VertexOut mainVS(VertexIn input) {
  VertexOut output;
  output.position = mul(float4(input.position, 1.0), gWorldViewProj);
  output.normal = input.normal;
  return output;
}
float4 mainPS(VertexOut input) : SV_Target { return float4(input.normal * 0.5 + 0.5, 1.0); }
)";

void expectRows(const Matrix4& m, const float (&rows)[4][4], const char* what) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(m.m[i][j], rows[i][j], 1e-5f) << what << " row " << i << " column " << j;
}

TEST_F(CubeCapture, FaceViewsFollowTheCubeFaceOrder) {
  CubeCamera origin;
  origin.init(adapter(), {0, 0, 0, 0}, 8);
  // The columns of a face view are its right, up and forward axes in world space. For +X they are
  // (0, 0, -1), (0, 1, 0) and (1, 0, 0), so a point at x = 1 gets view depth 1.
  expectRows(origin.faceViews[0], {{0, 0, 1, 0}, {0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 0, 1}}, "+X");
  const Vector4 ahead = Vector4{1, 0, 0, 1} * origin.faceViews[0];
  EXPECT_NEAR(ahead.z, 1.0f, 1e-6f);
  expectRows(origin.faceViews[2], {{1, 0, 0, 0}, {0, 0, 1, 0}, {0, -1, 0, 0}, {0, 0, 0, 1}}, "+Y");
  expectRows(origin.faceViews[3], {{1, 0, 0, 0}, {0, 0, -1, 0}, {0, 1, 0, 0}, {0, 0, 0, 1}}, "-Y");

  CubeCamera gate;
  gate.init(adapter(), {0, 0.01f, 256, 0}, 8);
  // The last row is the negated centre measured along each axis. With the centre at z = 256, face
  // 0 has right = -Z and gets +256 in x, while face 4 looks along +Z and gets -256 in z.
  const Vector4 last0 = gate.faceViews[0].row(3);
  EXPECT_NEAR(last0.x, 256.0f, 1e-3f);
  EXPECT_NEAR(last0.y, -0.01f, 1e-6f);
  EXPECT_NEAR(last0.z, 0.0f, 1e-4f);
  const Vector4 last4 = gate.faceViews[4].row(3);
  EXPECT_NEAR(last4.z, -256.0f, 1e-3f);

  // Near 0.1 and far 1000 map to depth 0 and 1.
  const Vector4 nearPoint = Vector4{0, 0, 0.1f, 1} * origin.projection;
  const Vector4 farPoint = Vector4{0, 0, 1000.0f, 1} * origin.projection;
  EXPECT_NEAR(nearPoint.z / nearPoint.w, 0.0f, 1e-5f);
  EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-5f);
  // A scale of 1 is the cotangent of 45 degrees, so each face spans 90 degrees and six of them
  // close the cube.
  EXPECT_FLOAT_EQ(origin.projection.m[0][0], 1.0f);
  EXPECT_EQ(origin.colorCube->desc.flags, 0x30009u);
  EXPECT_EQ(origin.depthTarget->desc.flags, 0x10010u);
}

TEST_F(CubeCapture, ABoxRoundTheCentreLandsOnTheMatchingSlices) {
  CubeCamera cube;
  cube.init(adapter(), {0, 0, 0, 0}, 16);

  Shader shader(adapter());
  for (auto [kind, profile, entry] : {std::tuple{ShaderStageKind::Vertex, "vs_5_0", "mainVS"},
                                      std::tuple{ShaderStageKind::Pixel, "ps_5_0", "mainPS"}}) {
    std::unique_ptr<ShaderBlob> blob(compileShader(kind, profile, kFaceColourSource, entry));
    ASSERT_NE(blob, nullptr);
    shader.addStage(*blob);
  }
  RenderStateDesc state{};
  state.flags = kRenderDepthTest | kRenderDepthWrite;  // no culling: the inside faces show
  state.depthFunction = D3D11_COMPARISON_LESS_EQUAL;
  shader.renderState = adapter()->getRenderState(state);

  Geometry box(adapter());
  MeshBuilder builder;
  builder.addBox({0, 0, 0, 0}, {10, 10, 10, 0});
  builder.upload(box, kResourceUsageImmutable);
  box.setFormat(adapter()->defaultFormats[0].get(), kGeometryTriangles | kGeometryIndex16);
  box.finalize();

  for (int face = 0; face < CubeCamera::kFaceCount; ++face) {
    // One depth target serves all six faces, so each pass asks for a depth clear too; otherwise a
    // face would be tested against depths left by the one before.
    RenderTargetSet set(kClearColor | kClearDepthStencil, 0x00000000, cube.colorCube.get(), cube.depthTarget.get(), face);
    adapter()->context->bindTargets(set);
    shader.constantBuffers[0]->map();
    shader.constantBuffers[0]->setMatrix("gWorldViewProj", cube.faceViews[face] * cube.projection);
    shader.constantBuffers[0]->unmap();
    DrawCall call;
    call.shader = &shader;
    call.geometry = &box;
    adapter()->context->draw(call);
    adapter()->context->unbindTargets();
  }

  // Read every slice back through a staging array of the same shape.
  ID3D11Texture2D* source = static_cast<ID3D11Texture2D*>(cube.colorCube->resource.get());
  D3D11_TEXTURE2D_DESC desc{};
  source->GetDesc(&desc);
  // CopyResource needs the same size, format, mip count and array size, so only the usage and flag
  // fields change. Staging textures accept no bind flags.
  desc.Usage = D3D11_USAGE_STAGING;
  desc.BindFlags = 0;
  desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
  desc.MiscFlags = 0;
  ID3D11Texture2D* staging = nullptr;
  ASSERT_EQ(adapter()->device->CreateTexture2D(&desc, nullptr, &staging), S_OK);
  adapter()->immediateContext->CopyResource(staging, source);

  // The centre texel of slice i shows the box face along the slice's axis.
  const std::uint8_t expected[6][3] = {{255, 128, 128}, {0, 128, 128}, {128, 255, 128},
                                       {128, 0, 128},   {128, 128, 255}, {128, 128, 0}};
  for (UINT slice = 0; slice < 6; ++slice) {
    D3D11_MAPPED_SUBRESOURCE mapped{};
    // A subresource index is mip + slice * mip count, so the bare slice number fits only a cube
    // with a single mip level.
    ASSERT_EQ(adapter()->immediateContext->Map(staging, slice, D3D11_MAP_READ, 0, &mapped), S_OK);
    const std::uint8_t* texel = static_cast<const std::uint8_t*>(mapped.pData) + 8 * mapped.RowPitch + 8 * 4;
    // Normal (1, 0, 0) is output as (1, 0.5, 0.5); 0.5 * 255 is 127.5, so a tolerance of 1 accepts
    // rounding either way.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(texel[c], expected[slice][c], 1) << "slice " << slice << " channel " << c;
    adapter()->immediateContext->Unmap(staging, slice);
  }
  staging->Release();
}

}  // namespace
