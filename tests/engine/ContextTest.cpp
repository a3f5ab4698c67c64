/*
 * Drives Context against a mock device context and checks which Direct3D 11 calls come out, so no
 * pixels are drawn or read back. The fixture builds its shader, textures and buffers through the
 * adapter, while the context under test sends its calls to the mock. A test fills a DrawCall or a
 * RenderTargetSet, sets expectations and then passes it to draw or bindTargets. Calls to methods
 * without an expectation pass silently through NiceMock, so a test pins down just the calls it
 * names.
 */
#include "MockDeviceContext.h"
#include "ScreenFixture.h"

#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/DrawCall.h"
#include "engine/Geometry.h"
#include "engine/RenderState.h"
#include "engine/RenderTargetSet.h"
#include "engine/SamplerState.h"
#include "engine/Shader.h"
#include "engine/ShaderCompile.h"
#include "engine/VertexFormat.h"

#include <memory>

using testing::_;
using testing::NiceMock;

namespace {

// Both stages share one source and are told apart by entry point. The registers b0, t0 and s0 are
// why the binding test looks for the constant buffer, the view and the sampler in slot 0.
const char* const kProgram = R"(
cbuffer Frame : register(b0) { float4x4 gWorldViewProj; float4 gColor; };
Texture2D gTexture : register(t0);
SamplerState gSampler : register(s0);
float4 VS(float3 p : POSITION) : SV_POSITION { return mul(float4(p, 1), gWorldViewProj); }
float4 PS(float4 p : SV_POSITION) : SV_TARGET { return gColor * gTexture.Sample(gSampler, p.xy); }
)";

std::unique_ptr<GpuResource> texture(Adapter* adapter, GpuResourceFlags flags, int width, int height,
                                     FormatCode format) {
  GpuResourceDesc desc;
  desc.flags = flags;
  desc.format = format;
  desc.width = width;
  desc.height = height;
  return std::make_unique<GpuResource>(adapter, desc);
}

// The width holds the element count, not a byte size: 96 bits by 24 elements is 24 * 12 = 288
// bytes. That count is where the 24 and 36 in the draw tests come from when no range is given.
std::unique_ptr<GpuResource> buffer(Adapter* adapter, GpuResourceFlags flags, int bits, int count) {
  GpuResourceDesc desc;
  desc.flags = flags;
  desc.bitsPerElement = bits;
  desc.width = count;
  return std::make_unique<GpuResource>(adapter, desc);
}

}  // namespace

class ContextCalls : public ScreenTest {
protected:
  void SetUp() override {
    context = std::make_unique<Context>(adapter(), &mock);
    shader = std::make_unique<Shader>(adapter());
    for (auto [stage, profile, entry] : {std::tuple{ShaderStageKind::Vertex, "vs_5_0", "VS"},
                                         std::tuple{ShaderStageKind::Pixel, "ps_5_0", "PS"}}) {
      std::unique_ptr<ShaderBlob> blob(compileShader(stage, profile, kProgram, entry));
      // A fatal assertion ends SetUp, and googletest then skips the test body, so no test runs
      // with a shader that lacks a stage.
      ASSERT_NE(blob, nullptr);
      shader->addStage(*blob);
    }
    color = texture(adapter(), 0x10009, 32, 16, kFormatRGBA8);
    SamplerDesc samplerDesc;
    shader->setTexture(0, color.get(), adapter()->getSamplerState(samplerDesc));

    indexed = std::make_unique<Geometry>(adapter());
    // The 16-bit indices lead to DXGI_FORMAT_R16_UINT in the binding test, and the 96-bit vertices
    // to its stride of 96 / 8 = 12.
    indexed->indexResource = buffer(adapter(), 0x202, 16, 36);
    indexed->vertexResources[0] = buffer(adapter(), 0x204, 96, 24);
    indexed->setFormat(adapter()->defaultFormats[2].get(), 0x10300);
    indexed->finalize();
    plain = std::make_unique<Geometry>(adapter());
    plain->vertexResources[0] = buffer(adapter(), 0x204, 96, 24);
    plain->setFormat(adapter()->defaultFormats[2].get(), 0x300);
    plain->finalize();
  }

  // Declared before context and so destroyed after it, because context holds its address.
  NiceMock<MockDeviceContext> mock;
  std::unique_ptr<Context> context;
  std::unique_ptr<Shader> shader;
  std::unique_ptr<GpuResource> color;
  std::unique_ptr<Geometry> indexed;
  std::unique_ptr<Geometry> plain;
};

TEST_F(ContextCalls, DrawVariantsWithAndWithoutARange) {
  // A first and a last position, the last one excluded: 12 - 6 = 6 elements.
  const std::uint32_t range[2] = {6, 12};
  indexed->startIndex = 3;
  indexed->baseVertex = 2;
  plain->baseVertex = 1;
  DrawCall call;
  call.shader = shader.get();
  call.instanceCount = 5;

  call.geometry = indexed.get();
  EXPECT_CALL(mock, DrawIndexed(36, 3, 2));
  context->draw(call);
  call.range = range;
  // The start of the range is added to the start of the geometry, 6 + 3 = 9, while the base vertex
  // stays a separate argument.
  EXPECT_CALL(mock, DrawIndexed(6, 9, 2));
  context->draw(call);
  call.flags = kDrawInstanced;
  // instanceCount was 5 in the calls above too, but it takes effect only with kDrawInstanced.
  EXPECT_CALL(mock, DrawIndexedInstanced(6, 5, 9, 2, 0));
  context->draw(call);
  call.range = nullptr;
  EXPECT_CALL(mock, DrawIndexedInstanced(36, 5, 3, 2, 0));
  context->draw(call);

  call.geometry = plain.get();
  // Without indices the base vertex becomes the start vertex: 1 here, and 6 + 1 = 7 once the range
  // is back.
  EXPECT_CALL(mock, DrawInstanced(24, 5, 1, 0));
  context->draw(call);
  call.range = range;
  EXPECT_CALL(mock, DrawInstanced(6, 5, 7, 0));
  context->draw(call);
  call.flags = 0;
  EXPECT_CALL(mock, Draw(6, 7));
  context->draw(call);
  call.range = nullptr;
  EXPECT_CALL(mock, Draw(24, 1));
  context->draw(call);
}

TEST_F(ContextCalls, DrawBindsGeometryAndShaderThenUnbindsTextures) {
  DrawCall call;
  call.shader = shader.get();
  call.geometry = indexed.get();
  ID3D11ShaderResourceView* const view = color->shaderResourceView();
  ID3D11Buffer* const constants = shader->constantBuffers[0]->buffer.get();
  {
    // Expectations in this scope must be met in the order written. That is what separates the two
    // identical PSSetShaderResources matchers: the first belongs before DrawIndexed, and the
    // second can match only after it.
    testing::InSequence order;
    EXPECT_CALL(mock, IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST));
    EXPECT_CALL(mock, IASetInputLayout(adapter()->defaultFormats[2]->inputLayout.get()));
    EXPECT_CALL(mock, IASetIndexBuffer(indexed->indexBuffer, DXGI_FORMAT_R16_UINT, 0));
    // Four slots are set though one is used, so the nulls also clear buffers that an earlier
    // geometry left behind.
    EXPECT_CALL(mock, IASetVertexBuffers(0, 4, _, _, _)).WillOnce([&](UINT, UINT, ID3D11Buffer* const* buffers,
                                                                      const UINT* strides, const UINT*) {
      EXPECT_EQ(buffers[0], indexed->vertexBuffers[0]);
      EXPECT_EQ(buffers[1], nullptr);
      EXPECT_EQ(strides[0], 12u);
    });
    EXPECT_CALL(mock, RSSetState(adapter()->defaultRenderState->rasterizerState.get()));
    EXPECT_CALL(mock, OMSetBlendState(adapter()->defaultRenderState->blendState.get(), _, 0xFFFFFFFFu));
    EXPECT_CALL(mock, VSSetShader(_, nullptr, 0));
    EXPECT_CALL(mock, VSSetConstantBuffers(0, 8, _)).WillOnce([&](UINT, UINT, ID3D11Buffer* const* buffers) {
      EXPECT_EQ(buffers[0], constants);
      EXPECT_EQ(buffers[1], nullptr);
    });
    // Device state persists between draws, so unused stages are set to null; otherwise a hull,
    // domain or geometry shader from an earlier draw would still run.
    EXPECT_CALL(mock, HSSetShader(nullptr, nullptr, 0));
    EXPECT_CALL(mock, DSSetShader(nullptr, nullptr, 0));
    EXPECT_CALL(mock, GSSetShader(nullptr, nullptr, 0));
    EXPECT_CALL(mock, PSSetShader(_, nullptr, 0));
    EXPECT_CALL(mock, PSSetShaderResources(0, 1, _)).WillOnce([&](UINT, UINT, ID3D11ShaderResourceView* const* v) {
      EXPECT_EQ(v[0], view);
    });
    EXPECT_CALL(mock, PSSetSamplers(0, 1, _));
    EXPECT_CALL(mock, DrawIndexed(36, 0, 0));
    // A texture such as color can also serve as a render target, and Direct3D 11 does not allow
    // one resource to be bound for reading and writing at once, hence the null after the draw.
    EXPECT_CALL(mock, PSSetShaderResources(0, 1, _)).WillOnce([](UINT, UINT, ID3D11ShaderResourceView* const* v) {
      EXPECT_EQ(v[0], nullptr);
    });
  }
  // The program samples its texture in the pixel stage only and has no hull stage, so neither call
  // would have anything to bind.
  EXPECT_CALL(mock, VSSetShaderResources(_, _, _)).Times(0);
  EXPECT_CALL(mock, HSSetConstantBuffers(_, _, _)).Times(0);
  context->draw(call);
}

TEST_F(ContextCalls, FullScreenPassDrawsAStripWithoutTouchingInputAssembly) {
  EXPECT_CALL(mock, IASetInputLayout(_)).Times(0);
  EXPECT_CALL(mock, IASetVertexBuffers(_, _, _, _, _)).Times(0);
  // A strip of three vertices is a single triangle.
  EXPECT_CALL(mock, IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP));
  EXPECT_CALL(mock, Draw(3, 0));
  context->drawFullScreen(shader.get(), 3);
}

TEST_F(ContextCalls, TwoColourTargetsBindTwoViewsAndTwoNullsAndClearBoth) {
  const std::unique_ptr<GpuResource> second = texture(adapter(), 0x10009, 32, 16, kFormatRGBA16F);
  // The clear colour runs from red in the top byte to alpha in the lowest: 0xFF000080 gives 1, 0,
  // 0 and 128 / 255. The depth clear is requested as well, but with no depth texture it must be
  // dropped and not sent with a null view.
  RenderTargetSet set(kClearColor | kClearDepthStencil, 0xFF000080u, color.get(), nullptr, 0);
  set.color[1] = second.get();
  // The views are compared inside the action, at call time, because a render target view is
  // created when its slice is first bound.
  EXPECT_CALL(mock, OMSetRenderTargets(4, _, nullptr)).WillOnce([&](UINT, ID3D11RenderTargetView* const* views,
                                                                    ID3D11DepthStencilView*) {
    EXPECT_EQ(views[0], color->renderTargetViews[0]);
    EXPECT_EQ(views[1], second->renderTargetViews[0]);
    EXPECT_EQ(views[2], nullptr);
    EXPECT_EQ(views[3], nullptr);
  });
  EXPECT_CALL(mock, RSSetViewports(1, _)).WillOnce([](UINT, const D3D11_VIEWPORT* v) {
    EXPECT_EQ(v->Width, 32.0f);
    EXPECT_EQ(v->Height, 16.0f);
    EXPECT_EQ(v->MaxDepth, 1.0f);
  });
  EXPECT_CALL(mock, ClearRenderTargetView(_, _)).Times(2).WillRepeatedly([](ID3D11RenderTargetView*, const FLOAT* c) {
    EXPECT_EQ(c[0], 1.0f);
    EXPECT_EQ(c[1], 0.0f);
    EXPECT_EQ(c[2], 0.0f);
    EXPECT_FLOAT_EQ(c[3], 128.0f / 255.0f);
  });
  EXPECT_CALL(mock, ClearDepthStencilView(_, _, _, _)).Times(0);
  context->bindTargets(set);
}

TEST_F(ContextCalls, DepthOnlySetTakesTheViewportFromTheDepthTexture) {
  const std::unique_ptr<GpuResource> depth = texture(adapter(), 0x10010, 24, 12, kFormatDepth24Stencil8);
  RenderTargetSet set;
  set.depth = depth.get();
  set.clearFlags = kClearDepthStencil;
  set.clearDepth = 1.0f;
  EXPECT_CALL(mock, OMSetRenderTargets(4, _, depth->depthStencilView()));
  EXPECT_CALL(mock, RSSetViewports(1, _)).WillOnce([](UINT, const D3D11_VIEWPORT* v) {
    EXPECT_EQ(v->Width, 24.0f);
    EXPECT_EQ(v->Height, 12.0f);
  });
  // Matcher arguments are evaluated when the expectation is set, so the depth view must exist
  // before bindTargets runs; depthStencilView() has already been called above.
  EXPECT_CALL(mock, ClearDepthStencilView(depth->depthView.get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0));
  context->bindTargets(set);
}

TEST_F(ContextCalls, CubeSlicesGetOneViewEach) {
  const std::unique_ptr<GpuResource> cube = texture(adapter(), 0x30009, 16, 16, kFormatRGBA8);
  RenderTargetSet set(0, 0, cube.get(), nullptr, 3);
  context->bindTargets(set);
  ID3D11RenderTargetView* const face3 = cube->renderTargetViews[3].get();
  ASSERT_NE(face3, nullptr);
  set.arraySlice = 4;
  context->bindTargets(set);
  EXPECT_NE(cube->renderTargetViews[4], nullptr);
  EXPECT_NE(cube->renderTargetViews[4], face3);
  // Going back to slice 3 must give the same pointer as before: a view is kept and reused, not
  // made again for each bind.
  set.arraySlice = 3;
  context->bindTargets(set);
  EXPECT_EQ(cube->renderTargetViews[3], face3);
  for (int slice : {0, 1, 2, 5}) EXPECT_EQ(cube->renderTargetViews[slice], nullptr);
  D3D11_RENDER_TARGET_VIEW_DESC desc{};
  face3->GetDesc(&desc);
  EXPECT_EQ(desc.ViewDimension, D3D11_RTV_DIMENSION_TEXTURE2DARRAY);
  EXPECT_EQ(desc.Texture2DArray.FirstArraySlice, 3u);
  EXPECT_EQ(desc.Texture2DArray.ArraySize, 1u);
}

TEST_F(ContextCalls, UnbindTargetsSetsFourNullViewsAndNoDepth) {
  EXPECT_CALL(mock, OMSetRenderTargets(4, _, nullptr)).WillOnce([](UINT, ID3D11RenderTargetView* const* views,
                                                                   ID3D11DepthStencilView*) {
    for (int i = 0; i < 4; ++i) EXPECT_EQ(views[i], nullptr);
  });
  context->unbindTargets();
}

TEST_F(ContextCalls, BrokenRequestsStopBeforeReachingTheDevice) {
  // EXPECT_DEATH runs its statement in a child process, so the context and mock here stay usable
  // for the next check. The text is matched against the child's error output.
  EXPECT_DEATH(context->bindTargets(RenderTargetSet()), "without colour target 0 and without depth target");
  // In unsigned arithmetic 6 - 12 would be a count of 4294967290, so the order has to be checked
  // before a count is taken.
  const std::uint32_t backwards[2] = {12, 6};
  DrawCall call;
  call.shader = shader.get();
  call.geometry = indexed.get();
  call.range = backwards;
  EXPECT_DEATH(context->draw(call), "first after last");
  Shader vertexOnly(adapter());
  std::unique_ptr<ShaderBlob> blob(compileShader(ShaderStageKind::Vertex, "vs_5_0", kProgram, "VS"));
  vertexOnly.addStage(*blob);
  call.shader = &vertexOnly;
  // With the bad range gone, the missing pixel stage is the one thing left to stop the draw.
  call.range = nullptr;
  EXPECT_DEATH(context->draw(call), "without a vertex or a pixel stage");
}
