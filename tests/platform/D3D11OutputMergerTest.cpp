// Output merger: four targets at once, depth comparisons and writes, stencil, the engine's blend
// codes and independent blending.

#include "tests/platform/D3D11TestDevice.h"

#include <cmath>
#include <cstring>

namespace {

// A full-target quad at depth z = b0.x, coloured b0 of the pixel stage.
const char* const kQuadAtDepth = R"(
cbuffer Depth : register(b0) { float4 depth; };
float4 main(uint id : SV_VertexID) : SV_Position {
  float2 uv = float2(id & 1, id >> 1);
  return float4(uv.x * 2 - 1, 1 - uv.y * 2, depth.x, 1);
})";
// Also uses register b0, without clashing with the depth constants: each shader stage has its own
// constant buffer slots.
const char* const kColourFromConstants = R"(
cbuffer Colour : register(b0) { float4 colour; };
float4 main() : SV_Target { return colour; })";

// Adds a quad of chosen depth and colour to the base fixture, plus helpers that create state
// objects. Tests bind their targets, viewport and depth or blend state first, then call drawQuad,
// which leaves those bindings alone.
class D3D11OutputMergerTest : public D3D11Test {
protected:
  void SetUp() override {
    D3D11Test::SetUp();
    quadVertex = vertexShader(kQuadAtDepth);
    colourPixel = pixelShader(kColourFromConstants);
    // One float4 each; Direct3D 11 requires constant buffer sizes in multiples of 16 bytes.
    depthConstants = constants(16);
    colourConstants = constants(16);
  }

  // Draws the quad at depth z in a colour.
  void drawQuad(float z, std::array<float, 4> colour) {
    // Only x is read by the shader, but the whole 16-byte buffer is written.
    const float depth[4] = {z, 0, 0, 0};
    write(depthConstants.get(), depth, sizeof depth);
    write(colourConstants.get(), colour.data(), 16);
    ID3D11Buffer* vs[] = {depthConstants.get()};
    ID3D11Buffer* ps[] = {colourConstants.get()};
    context->VSSetConstantBuffers(0, 1, vs);
    context->PSSetConstantBuffers(0, 1, ps);
    // As a strip, vertex ids 0 to 3 give the corners (-1, 1), (1, 1), (-1, -1) and (1, -1), which
    // together fill the viewport. The shader derives them from the id alone, so no vertex buffer
    // supplies positions.
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    context->VSSetShader(quadVertex.get(), nullptr, 0);
    context->PSSetShader(colourPixel.get(), nullptr, 0);
    context->Draw(4, 0);
  }

  // The created object already carries one reference, which is handed to the returned Ref. The
  // check is an EXPECT because GoogleTest's ASSERT macros cannot be used in a function that
  // returns a value.
  Ref<ID3D11DepthStencilState> depthState(const D3D11_DEPTH_STENCIL_DESC& desc) {
    ID3D11DepthStencilState* state = nullptr;
    EXPECT_EQ(device->CreateDepthStencilState(&desc, &state), S_OK);
    return Ref<ID3D11DepthStencilState>::adopt(state);
  }

  Ref<ID3D11BlendState> blendState(const D3D11_BLEND_DESC& desc) {
    ID3D11BlendState* state = nullptr;
    EXPECT_EQ(device->CreateBlendState(&desc, &state), S_OK);
    return Ref<ID3D11BlendState>::adopt(state);
  }

  Ref<ID3D11VertexShader> quadVertex;
  Ref<ID3D11PixelShader> colourPixel;
  Ref<ID3D11Buffer> depthConstants, colourConstants;
};

// Decodes the little-endian half float at a byte offset. 0x3800 has exponent 14 and mantissa 0, so
// it gives 2^(14 - 15) = 0.5. Exponent 0 marks zero and subnormals, which have no implicit leading
// 1 and scale by 2^-14, or 1/16384. Exponent 31 gets no special case, so this is for finite values
// only.
float halfAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  std::uint16_t h;
  std::memcpy(&h, &bytes[offset], 2);
  const int exponent = (h >> 10) & 0x1F;
  const float mantissa = static_cast<float>(h & 0x3FF) / 1024.0f;
  const float value = exponent == 0 ? mantissa / 16384.0f : std::ldexp(1.0f + mantissa, exponent - 15);
  return (h & 0x8000) ? -value : value;
}

// Gives each target a different colour, so outputs routed to the wrong slot are noticed. Values
// such as -1 and 8 also show that float targets do not clamp.
TEST_F(D3D11OutputMergerTest, FourTargetsReceiveTheirOwnOutputs) {
  RenderTarget targets[4] = {target(DXGI_FORMAT_R16G16B16A16_FLOAT), target(DXGI_FORMAT_R16G16B16A16_FLOAT),
                             target(DXGI_FORMAT_R16G16B16A16_FLOAT), target(DXGI_FORMAT_R16G16B16A16_FLOAT)};
  ID3D11RenderTargetView* views[4] = {targets[0].view.get(), targets[1].view.get(), targets[2].view.get(), targets[3].view.get()};
  context->OMSetRenderTargets(4, views, nullptr);
  const D3D11_VIEWPORT viewport{0, 0, kSize, kSize, 0, 1};
  context->RSSetViewports(1, &viewport);
  auto ps = pixelShader(R"(
struct Out { float4 a : SV_Target0; float4 b : SV_Target1; float4 c : SV_Target2; float4 d : SV_Target3; };
Out main() { Out o; o.a = float4(1, 0, 0, 1); o.b = float4(0, 2, 0, 1); o.c = float4(0, 0, 0.5, 1); o.d = float4(-1, 4, 8, 0.25); return o; })");
  drawFullScreen(ps.get());
  const float expected[4][4] = {{1, 0, 0, 1}, {0, 2, 0, 1}, {0, 0, 0.5f, 1}, {-1, 4, 8, 0.25f}};
  for (int t = 0; t < 4; ++t) {
    UINT pitch = 0;
    const auto bytes = readBack(targets[t].texture.get(), 0, &pitch);
    // Pixel (20, 40): a texel is four halves, 8 bytes, and each channel takes 2. Exact equality
    // works because a half represents all the chosen values without rounding.
    for (int c = 0; c < 4; ++c) EXPECT_EQ(halfAt(bytes, 40 * pitch + 20 * 8 + c * 2), expected[t][c]) << "target " << t;
  }
}

// One comparison function with its outcome for three depths. The order of `passes` must match `zs`
// in the test that uses it.
struct DepthCase {
  D3D11_COMPARISON_FUNC func;
  bool passes[3];  // for z 0.25, 0.5, 0.75 against a stored 0.5
};

// The drawn depth is the left operand and the stored one the right: LESS passes at 0.25 because
// 0.25 < 0.5.
const DepthCase kDepthCases[] = {
    {D3D11_COMPARISON_NEVER, {false, false, false}},   {D3D11_COMPARISON_LESS, {true, false, false}},
    {D3D11_COMPARISON_EQUAL, {false, true, false}},    {D3D11_COMPARISON_LESS_EQUAL, {true, true, false}},
    {D3D11_COMPARISON_GREATER, {false, false, true}},  {D3D11_COMPARISON_NOT_EQUAL, {true, false, true}},
    {D3D11_COMPARISON_GREATER_EQUAL, {false, true, true}}, {D3D11_COMPARISON_ALWAYS, {true, true, true}},
};

TEST_F(D3D11OutputMergerTest, EachDepthComparisonPassesWhereItShould) {
  RenderTarget colour = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  DepthTarget depth = depthTarget();
  bindTarget(colour.view.get(), depth.view.get());
  const float black[4] = {0, 0, 0, 0};
  for (const DepthCase& c : kDepthCases) {
    const float zs[3] = {0.25f, 0.5f, 0.75f};
    for (int i = 0; i < 3; ++i) {
      // Writes are masked off and stencil is disabled, leaving the comparison as the only thing
      // that decides whether the quad appears.
      auto state = depthState({TRUE, D3D11_DEPTH_WRITE_MASK_ZERO, c.func, FALSE, 0, 0, {}, {}});
      context->OMSetDepthStencilState(state.get(), 0);
      // Both surfaces are cleared before every draw; otherwise white from a passing draw would
      // make the next rejected one look as if it had passed.
      context->ClearRenderTargetView(colour.view.get(), black);
      context->ClearDepthStencilView(depth.view.get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 0.5f, 0);
      drawQuad(zs[i], {1, 1, 1, 1});
      // White passes and black means rejected, so one channel is enough. The 0.5 case also needs
      // the cleared and the drawn depth to end up as the same stored value.
      EXPECT_EQ(rgba8At(colour.texture.get(), 30, 30)[0], c.passes[i] ? 255 : 0) << "func " << c.func << " z " << zs[i];
    }
  }
}

// Returns the packed texel whole. Callers take depth from the low 24 bits with 0xFFFFFF and
// stencil from the top 8 with a shift of 24.
UINT32 depthStencilAt(const std::vector<std::uint8_t>& bytes, UINT pitch, UINT x, UINT y) {
  UINT32 v;
  std::memcpy(&v, &bytes[y * pitch + x * 4], 4);
  return v;
}

// Runs three steps on one depth buffer, reading it back after each: a masked draw, a writing draw,
// then a clear under the masked state.
TEST_F(D3D11OutputMergerTest, DepthWritesFollowTheWriteMaskAndClearsIgnoreIt) {
  RenderTarget colour = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  DepthTarget depth = depthTarget();
  bindTarget(colour.view.get(), depth.view.get());
  // ALWAYS lets the draw pass the depth test, so an unchanged buffer can only be due to the write
  // mask.
  auto readOnly = depthState({TRUE, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_COMPARISON_ALWAYS, FALSE, 0, 0, {}, {}});
  auto writing = depthState({TRUE, D3D11_DEPTH_WRITE_MASK_ALL, D3D11_COMPARISON_LESS, FALSE, 0, 0, {}, {}});
  context->OMSetDepthStencilState(readOnly.get(), 0);
  context->ClearDepthStencilView(depth.view.get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
  drawQuad(0.5f, {1, 0, 0, 1});
  UINT pitch = 0;
  auto bytes = readBack(depth.texture.get(), 0, &pitch);
  EXPECT_EQ(depthStencilAt(bytes, pitch, 10, 10) & 0xFFFFFF, 0xFFFFFFu) << "no write with mask ZERO";
  context->OMSetDepthStencilState(writing.get(), 0);
  drawQuad(0.25f, {1, 0, 0, 1});
  bytes = readBack(depth.texture.get(), 0, &pitch);
  // 0.25 * 0xFFFFFF is 4194303.75, not a whole number, so a couple of steps are allowed for
  // rounding.
  EXPECT_NEAR(static_cast<double>(depthStencilAt(bytes, pitch, 10, 10) & 0xFFFFFF), 0.25 * 0xFFFFFF, 2.0);
  // The clear is not held back by the read-only state bound now.
  context->OMSetDepthStencilState(readOnly.get(), 0);
  context->ClearDepthStencilView(depth.view.get(), D3D11_CLEAR_DEPTH, 1.0f, 0);
  bytes = readBack(depth.texture.get(), 0, &pitch);
  EXPECT_EQ(depthStencilAt(bytes, pitch, 10, 10) & 0xFFFFFF, 0xFFFFFFu);
}

// The first draw marks part of the stencil buffer, the second is confined to that part. The colour
// target shows where the second draw landed and the stencil readback shows what the first one
// wrote.
TEST_F(D3D11OutputMergerTest, StencilReplaceThenEqualMasksTheSecondDraw) {
  RenderTarget colour = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  DepthTarget depth = depthTarget();
  bindTarget(colour.view.get(), depth.view.get());
  const float black[4] = {0, 0, 0, 0};
  context->ClearRenderTargetView(colour.view.get(), black);
  context->ClearDepthStencilView(depth.view.get(), D3D11_CLEAR_DEPTH | D3D11_CLEAR_STENCIL, 1.0f, 0);
  // The operations are, in order, for stencil fail, depth fail and pass. Only a pass writes here,
  // and it stores the reference value given when the state is bound.
  const D3D11_DEPTH_STENCILOP_DESC replace{D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_REPLACE,
                                           D3D11_COMPARISON_ALWAYS};
  const D3D11_DEPTH_STENCILOP_DESC equal{D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP, D3D11_STENCIL_OP_KEEP,
                                         D3D11_COMPARISON_EQUAL};
  // Depth testing is off in both states, so stencil alone decides. Front and back faces share one
  // description, which makes the quad's winding irrelevant to the stencil result.
  auto mark = depthState({FALSE, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_COMPARISON_ALWAYS, TRUE, 0xFF, 0xFF, replace, replace});
  auto test = depthState({FALSE, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_COMPARISON_ALWAYS, TRUE, 0xFF, 0xFF, equal, equal});
  // Mark the left half with 7.
  context->OMSetDepthStencilState(mark.get(), 7);
  // The quad fills whatever viewport is set, so halving the width limits the mark to the left
  // columns: x = 5 lies inside, x = 50 outside.
  const D3D11_VIEWPORT left{0, 0, kSize / 2, kSize, 0, 1};
  context->RSSetViewports(1, &left);
  drawQuad(0.5f, {0, 0, 1, 1});
  // Draw everywhere where the stencil is 7.
  context->OMSetDepthStencilState(test.get(), 7);
  const D3D11_VIEWPORT all{0, 0, kSize, kSize, 0, 1};
  context->RSSetViewports(1, &all);
  drawQuad(0.5f, {1, 0, 0, 1});
  // Red on the left means the second draw replaced the blue one. On the right the stencil is still
  // 0, which is not equal to 7, so the cleared colour survives.
  expectRgba(rgba8At(colour.texture.get(), 5, 30), {255, 0, 0, 255});
  expectRgba(rgba8At(colour.texture.get(), 50, 30), {0, 0, 0, 0});
  UINT pitch = 0;
  const auto bytes = readBack(depth.texture.get(), 0, &pitch);
  // The second state keeps the stencil on every outcome, so the values from the marking draw are
  // still there.
  EXPECT_EQ(depthStencilAt(bytes, pitch, 5, 30) >> 24, 7u);
  EXPECT_EQ(depthStencilAt(bytes, pitch, 50, 30) >> 24, 0u);
}

// The engine's blend codes: source factor in bits 0-5, destination in 6-11, operation in
// 12-15, all in Direct3D numbering; code 0 means 0x1042 (source only).
D3D11_RENDER_TARGET_BLEND_DESC fromCodes(UINT colour, UINT alpha) {
  // Two zero codes switch blending off altogether. The factors given are still valid enum values
  // that amount to source only.
  if (colour == 0 && alpha == 0) return {FALSE, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_BLEND_ONE,
                                         D3D11_BLEND_ZERO, D3D11_BLEND_OP_ADD, D3D11_COLOR_WRITE_ENABLE_ALL};
  // Reached when just one code is 0. Blending is then on for both parts, so the absent one needs
  // explicit source-only factors: 0x1042 splits into source 2 (ONE), destination 1 (ZERO) and
  // operation 1 (ADD).
  if (colour == 0) colour = 0x1042;
  if (alpha == 0) alpha = 0x1042;
  // 0x1185, for example, gives source 5 (SRC_ALPHA), destination 6 (INV_SRC_ALPHA) and operation 1
  // (ADD).
  return {TRUE,
          static_cast<D3D11_BLEND>(colour & 0x3F),
          static_cast<D3D11_BLEND>((colour >> 6) & 0x3F),
          static_cast<D3D11_BLEND_OP>((colour >> 12) & 0xF),
          static_cast<D3D11_BLEND>(alpha & 0x3F),
          static_cast<D3D11_BLEND>((alpha >> 6) & 0x3F),
          static_cast<D3D11_BLEND_OP>((alpha >> 12) & 0xF),
          D3D11_COLOR_WRITE_ENABLE_ALL};
}

struct BlendCase {
  const char* name;
  UINT colour;
  std::array<int, 4> expected;  // source (1, 0.5, 0, 0.25) over destination (0.2, 0.4, 0.6, 1)
};

void PrintTo(const BlendCase& c, std::ostream* os) { *os << c.name; }

// For 0x1185, red is 1 * 0.25 + 0.2 * 0.75 = 0.4, or 102. For 0x1082, red is 1.2 and saturates to
// 255, while green is 0.9, or 230. Alpha is 64 in every row because the test passes alpha code 0,
// which keeps the source's 0.25.
const BlendCase kBlendCases[] = {
    // src * a + dst * (1 - a) in colour; alpha takes the source's
    {"alpha_0x1185", 0x1185, {102, 108, 115, 64}},
    // src + dst in colour, saturated
    {"additive_0x1082", 0x1082, {255, 230, 153, 64}},
    // source only
    {"default_0x1042", 0x1042, {255, 128, 0, 64}},
    {"blending_off", 0, {255, 128, 0, 64}},
};

class D3D11BlendCodeTest : public D3D11OutputMergerTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(D3D11BlendCodeTest, CodeBlendsAsItsFactorsSay) {
  const BlendCase& c = GetParam();
  RenderTarget colour = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  bindTarget(colour.view.get());
  D3D11_BLEND_DESC desc{};
  desc.RenderTarget[0] = fromCodes(c.colour, 0);
  auto state = blendState(desc);
  const float blendFactor[4] = {1, 1, 1, 1};
  context->OMSetBlendState(state.get(), blendFactor, 0xFFFFFFFF);
  // Depth and stencil are both disabled, so no draw is rejected and the pixel depends on blending
  // alone.
  auto noDepth = depthState({FALSE, D3D11_DEPTH_WRITE_MASK_ZERO, D3D11_COMPARISON_ALWAYS, FALSE, 0, 0, {}, {}});
  context->OMSetDepthStencilState(noDepth.get(), 0);
  const float destination[4] = {0.2f, 0.4f, 0.6f, 1.0f};
  // Clears bypass blending, so the destination holds exactly these values although the blend state
  // is already bound.
  context->ClearRenderTargetView(colour.view.get(), destination);
  drawQuad(0.5f, {1, 0.5f, 0, 0.25f});
  expectRgba(rgba8At(colour.texture.get(), 20, 20), c.expected, 2);
}

INSTANTIATE_TEST_SUITE_P(Codes, D3D11BlendCodeTest, ::testing::ValuesIn(kBlendCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Draws the same 0.5 into two targets with differing blend descriptions, once with independent
// blending and once without. The second description should matter only the first time.
TEST_F(D3D11OutputMergerTest, IndependentBlendingGivesEachTargetItsOwnState) {
  RenderTarget a = target(DXGI_FORMAT_R8G8B8A8_UNORM), b = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  ID3D11RenderTargetView* views[2] = {a.view.get(), b.view.get()};
  auto ps = pixelShader(R"(
struct Out { float4 a : SV_Target0; float4 b : SV_Target1; };
Out main() { Out o; o.a = 0.5; o.b = 0.5; return o; })");
  for (BOOL independent : {TRUE, FALSE}) {
    D3D11_BLEND_DESC desc{};
    desc.IndependentBlendEnable = independent;
    desc.RenderTarget[0] = fromCodes(0x1082, 0);
    desc.RenderTarget[1] = fromCodes(0, 0);
    // Blending is off for this target and only red is written, so when honoured it gives red 128
    // while the other channels keep the cleared 0.25, or 64.
    desc.RenderTarget[1].RenderTargetWriteMask = D3D11_COLOR_WRITE_ENABLE_RED;
    auto state = blendState(desc);
    context->OMSetBlendState(state.get(), nullptr, 0xFFFFFFFF);
    context->OMSetRenderTargets(2, views, nullptr);
    const D3D11_VIEWPORT viewport{0, 0, kSize, kSize, 0, 1};
    context->RSSetViewports(1, &viewport);
    const float quarter[4] = {0.25f, 0.25f, 0.25f, 0.25f};
    // The targets are shared by both passes, and additive blending would otherwise build on the
    // previous result.
    context->ClearRenderTargetView(a.view.get(), quarter);
    context->ClearRenderTargetView(b.view.get(), quarter);
    drawFullScreen(ps.get());
    // Target 0 looks the same in both passes: 0.5 + 0.25 = 0.75, or 191, in colour, and the
    // source's 0.5, or 128, in alpha.
    expectRgba(rgba8At(a.texture.get(), 9, 9), {191, 191, 191, 128}, 2);
    if (independent)
      expectRgba(rgba8At(b.texture.get(), 9, 9), {128, 64, 64, 64}, 2);
    else  // target 0's description applies to every target
      expectRgba(rgba8At(b.texture.get(), 9, 9), {191, 191, 191, 128}, 2);
  }
}

}  // namespace
