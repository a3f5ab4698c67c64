// Draw calls: instancing with a per-instance stream (and the engine's 76-byte instances with their
// instance number), a geometry stage expanding points, indexed draws with a start index and base
// vertex, constant-buffer packing, Map discard between draws, translated programs made once per
// shader, and pixels discarded or clipped.

#include "platform/D3D11Device.h"
#include "tests/platform/D3D11TestDevice.h"

#include <cmath>
#include <cstring>

namespace {

// Adds a view of the device's shader cache to the common fixture, for the test that counts
// translations.
class D3D11DrawTest : public D3D11Test {
protected:
  // A running total, so callers take a reading first and compare later ones with it instead of
  // expecting absolute numbers.
  UINT translations() { return glDeviceOf(device.get()).shaders.translations(); }
};

// Row n of an instance's WORLD matrix, a float4 at 16 n bytes of slot 1.
constexpr D3D11_INPUT_ELEMENT_DESC worldRow(UINT n) {
  // Slot 1 advances once per instance (step rate 1). Row 3 starts at byte 48 and ends at 64, which
  // is where the layouts using these rows place COLOR.
  return {"WORLD", n, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, 16 * n, D3D11_INPUT_PER_INSTANCE_DATA, 1};
}

// Adds a per-instance offset to the vertex position and passes the colour through. The names and
// indices of the semantics must match the layout of the test that uses it.
const char* const kColouredVertex = R"(
struct Out { float4 pos : SV_Position; float4 colour : COLOR0; };
Out main(float2 p : POSITION, float2 offset : TEXCOORD1, float4 colour : COLOR0) {
  Out o; o.pos = float4(p + offset, 0.5, 1); o.colour = colour; return o;
})";
// Shared by several tests. The stage before it, vertex or geometry, has to output COLOR0.
const char* const kColouredPixel = "float4 main(float4 p : SV_Position, float4 c : COLOR0) : SV_Target { return c; }";

TEST_F(D3D11DrawTest, InstancesTakeTheirOwnElementsFromThePerInstanceSlot) {
  // A 0.2-wide square of two triangles, and four instances placing and colouring it.
  const float square[] = {-0.1f, 0.1f, 0.1f, 0.1f, -0.1f, -0.1f, -0.1f, -0.1f, 0.1f, 0.1f, 0.1f, -0.1f};
  // Six floats per instance: the offset's x and y, then the RGBA colour.
  const float instances[] = {-0.5f, 0.5f, 1, 0, 0, 1, 0.5f, 0.5f, 0, 1, 0, 1, -0.5f, -0.5f, 0, 0, 1, 1, 0.5f, -0.5f, 1, 1, 1, 1};
  auto perVertex = buffer(D3D11_BIND_VERTEX_BUFFER, square, sizeof square);
  auto perInstance = buffer(D3D11_BIND_VERTEX_BUFFER, instances, sizeof instances);
  // D3D11_APPEND_ALIGNED_ELEMENT puts COLOR directly after the float2 before it in slot 1, at byte
  // 8. The strides bound below follow from that: 8 bytes per vertex and 8 + 16 = 24 per instance.
  auto il = layout(kColouredVertex, {{"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
                                     {"TEXCOORD", 1, DXGI_FORMAT_R32G32_FLOAT, 1, 0, D3D11_INPUT_PER_INSTANCE_DATA, 1},
                                     {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, D3D11_APPEND_ALIGNED_ELEMENT,
                                      D3D11_INPUT_PER_INSTANCE_DATA, 1}});
  auto vs = vertexShader(kColouredVertex);
  auto ps = pixelShader(kColouredPixel);
  RenderTarget t = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  bindTarget(t.view.get());
  context->IASetInputLayout(il.get());
  bindVertices(0, perVertex.get(), 8);
  bindVertices(1, perInstance.get(), 24);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  context->VSSetShader(vs.get(), nullptr, 0);
  context->PSSetShader(ps.get(), nullptr, 0);
  context->DrawInstanced(6, 4, 0, 0);
  // The offset (-0.5, 0.5) lands at x = (-0.5 + 1) / 2 * 64 = 16 and y = (1 - 0.5) / 2 * 64 = 16.
  // The other three centres follow the same way, with y growing downwards.
  expectRgba(rgba8At(t.texture.get(), 16, 16), {255, 0, 0, 255});
  expectRgba(rgba8At(t.texture.get(), 48, 16), {0, 255, 0, 255});
  expectRgba(rgba8At(t.texture.get(), 16, 48), {0, 0, 255, 255});
  expectRgba(rgba8At(t.texture.get(), 48, 48), {255, 255, 255, 255});
  // The middle of the target lies between the four squares and must keep its initial zero. A draw
  // that ignored the offsets would put every square here.
  expectRgba(rgba8At(t.texture.get(), 32, 32), {0, 0, 0, 0});
}

TEST_F(D3D11DrawTest, GeometryStageExpandsPointsIntoQuads) {
  const float points[] = {-0.5f, 0.5f, 0.5f, -0.5f};
  auto vertices = buffer(D3D11_BIND_VERTEX_BUFFER, points, sizeof points);
  const std::string vsSource = R"(
struct V { float4 pos : SV_Position; float2 centre : TEXCOORD0; };
V main(float2 p : POSITION) { V v; v.pos = float4(p, 0.5, 1); v.centre = p; return v; })";
  auto il = layout(vsSource, {{"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0}});
  auto vs = vertexShader(vsSource);
  // The strip visits bottom left, top left, bottom right and top right: i = 1 gives (0, 1) * 0.25
  // - 0.125 = (-0.125, 0.125). The centre travels as TEXCOORD0 and also picks the colour, so the
  // point on the right turns yellow and the left one green.
  auto gs = geometryShader(R"(
struct V { float4 pos : SV_Position; float2 centre : TEXCOORD0; };
struct G { float4 pos : SV_Position; float4 colour : COLOR0; };
[maxvertexcount(4)]
void main(point V input[1], inout TriangleStream<G> stream) {
  for (uint i = 0; i < 4; ++i) {
    G g;
    float2 corner = float2(i >> 1, i & 1) * 0.25 - 0.125;  // clockwise: a front face
    g.pos = float4(input[0].centre + corner, 0.5, 1);
    g.colour = float4(input[0].centre.x > 0 ? 1 : 0, 1, 0, 1);
    stream.Append(g);
  }
  stream.RestartStrip();
})");
  auto ps = pixelShader(kColouredPixel);
  RenderTarget t = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  bindTarget(t.view.get());
  context->IASetInputLayout(il.get());
  bindVertices(0, vertices.get(), 8);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_POINTLIST);
  context->VSSetShader(vs.get(), nullptr, 0);
  context->GSSetShader(gs.get(), nullptr, 0);
  context->PSSetShader(ps.get(), nullptr, 0);
  context->Draw(2, 0);
  // Quads of 0.25 clip units (8 pixels) around (16, 16) and (48, 48).
  expectRgba(rgba8At(t.texture.get(), 16, 16), {0, 255, 0, 255});
  // The first quad covers pixels 12 to 20 on both axes, so (13, 19) tests its lower left corner,
  // while (16, 24) further down lies four pixels below its edge.
  expectRgba(rgba8At(t.texture.get(), 13, 19), {0, 255, 0, 255});
  expectRgba(rgba8At(t.texture.get(), 48, 48), {255, 255, 0, 255});
  expectRgba(rgba8At(t.texture.get(), 16, 24), {0, 0, 0, 0});
  expectRgba(rgba8At(t.texture.get(), 32, 32), {0, 0, 0, 0});
}

TEST_F(D3D11DrawTest, IndexedDrawsStartAtTheirIndexAndAddTheBaseVertex) {
  // Two squares of four vertices: left (0-3) red, right (4-7) green.
  const float vertices[] = {
      -0.9f, 0.5f, 1, 0, 0, 1, -0.1f, 0.5f, 1, 0, 0, 1, -0.9f, -0.5f, 1, 0, 0, 1, -0.1f, -0.5f, 1, 0, 0, 1,
      0.1f,  0.5f, 0, 1, 0, 1, 0.9f,  0.5f, 0, 1, 0, 1, 0.1f,  -0.5f, 0, 1, 0, 1, 0.9f,  -0.5f, 0, 1, 0, 1,
  };
  const std::string vsSource = R"(
struct Out { float4 pos : SV_Position; float4 colour : COLOR0; };
Out main(float2 p : POSITION, float4 colour : COLOR0) { Out o; o.pos = float4(p, 0.5, 1); o.colour = colour; return o; })";
  auto vb = buffer(D3D11_BIND_VERTEX_BUFFER, vertices, sizeof vertices);
  // A vertex is a float2 and a float4 interleaved in slot 0, so COLOR starts at byte 8 and the
  // stride is 24.
  auto il = layout(vsSource, {{"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
                              {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 0, 8, D3D11_INPUT_PER_VERTEX_DATA, 0}});
  auto vs = vertexShader(vsSource);
  auto ps = pixelShader(kColouredPixel);
  struct Case {
    DXGI_FORMAT format;
    UINT indexSize;
  };
  // Runs the same draws with 16-bit and 32-bit indices, each on a fresh target so that nothing
  // from the first pass can satisfy the second.
  for (const Case c : {Case{DXGI_FORMAT_R16_UINT, 2}, Case{DXGI_FORMAT_R32_UINT, 4}}) {
    SCOPED_TRACE(c.indexSize);
    // Six unused indices, then the square's two triangles relative to its first vertex.
    const UINT32 indices[] = {7, 7, 7, 7, 7, 7, 0, 1, 2, 2, 1, 3};
    std::vector<std::uint8_t> bytes;
    // Keeps the first indexSize bytes of each value. On a little-endian machine those are the low
    // bytes, and every index here fits in 16 bits: 2 becomes 02 00 or 02 00 00 00.
    for (UINT32 i : indices) bytes.insert(bytes.end(), reinterpret_cast<const std::uint8_t*>(&i),
                                          reinterpret_cast<const std::uint8_t*>(&i) + c.indexSize);
    auto ib = buffer(D3D11_BIND_INDEX_BUFFER, bytes.data(), static_cast<UINT>(bytes.size()));
    RenderTarget t = target(DXGI_FORMAT_R8G8B8A8_UNORM);
    bindTarget(t.view.get());
    context->IASetInputLayout(il.get());
    bindVertices(0, vb.get(), 24);
    context->IASetIndexBuffer(ib.get(), c.format, 0);
    context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
    context->VSSetShader(vs.get(), nullptr, 0);
    context->PSSetShader(ps.get(), nullptr, 0);
    // Six indices from position 6, each with 4 added: 0, 1, 2, 2, 1, 3 fetch vertices 4, 5, 6, 6,
    // 5, 7, the green square. The left half must stay empty.
    context->DrawIndexed(6, 6, 4);
    expectRgba(rgba8At(t.texture.get(), 48, 32), {0, 255, 0, 255});
    expectRgba(rgba8At(t.texture.get(), 16, 32), {0, 0, 0, 0});
    // The same through the instanced form with the index buffer's own offset.
    context->IASetIndexBuffer(ib.get(), c.format, 6 * c.indexSize);
    context->DrawIndexedInstanced(6, 1, 0, 0, 0);
    expectRgba(rgba8At(t.texture.get(), 16, 32), {255, 0, 0, 255});
  }
}

TEST_F(D3D11DrawTest, ConstantBuffersUseHlslPacking) {
  // float3 then float share a register; float2 then float too; then a float4.
  auto ps = pixelShader(R"(
cbuffer Packed : register(b2) { float3 a; float b; float2 c; float d; float4 e; };
float4 main(float4 p : SV_Position) : SV_Target { return p.x < 32 ? float4(a.z, b, c.y, d) : e; })");
  // Twelve floats are three 16-byte registers. The elements left at zero are members the shader
  // does not output, or padding.
  float data[12] = {};
  data[2] = 3.5f;   // a.z at 8
  data[3] = -1.0f;  // b at 12
  data[5] = 7.25f;  // c.y at 20
  data[6] = 0.5f;   // d at 24
  // d ends at byte 28 and a float4 may not straddle a register, so e skips data[7] and begins at
  // the third register.
  data[8] = 1; data[9] = 2; data[10] = 3; data[11] = 4;  // e at 32
  auto cb = constants(sizeof data);
  write(cb.get(), data, sizeof data);
  // The call sets slots 0 to 2 and the shader reads b2, so the buffer's position in this array
  // decides where it is found. The two nulls leave the lower slots empty.
  ID3D11Buffer* buffers[3] = {nullptr, nullptr, cb.get()};
  context->PSSetConstantBuffers(0, 3, buffers);
  // A float target stores -1 and 7.25 unclamped, which allows exact comparison; a UNORM format
  // would limit both to the range 0 to 1.
  RenderTarget t = target(DXGI_FORMAT_R32G32B32A32_FLOAT);
  bindTarget(t.view.get());
  drawFullScreen(ps.get());
  const auto left = rgba32fAt(t.texture.get(), 4, 4);
  const auto right = rgba32fAt(t.texture.get(), 60, 4);
  EXPECT_EQ(left, (std::array<float, 4>{3.5f, -1.0f, 7.25f, 0.5f}));
  EXPECT_EQ(right, (std::array<float, 4>{1, 2, 3, 4}));
}

TEST_F(D3D11DrawTest, VertexAndPixelStagesKeepTheirOwnBufferAtTheSameSlot) {
  // Builds a strip from the vertex number alone, so the draw needs no vertex buffer. Unshifted, x
  // runs from -1 to 0, the left half; a shift of 1 moves it to the right half.
  auto vs = vertexShader(R"(
cbuffer Shift : register(b0) { float4 shift; };
float4 main(uint id : SV_VertexID) : SV_Position {
  float2 uv = float2(id & 1, id >> 1);
  return float4(uv.x - 1 + shift.x, 1 - uv.y * 2, 0.5, 1);
})");
  auto ps = pixelShader("cbuffer Colour : register(b0) { float4 colour; };\nfloat4 main() : SV_Target { return colour; }");
  auto shift = constants(16);
  auto colour = constants(16);
  // The contents are chosen so that a mix-up shows. A vertex stage reading the blue buffer would
  // get shift.x = 0 and draw on the left, and a pixel stage reading this one would output red.
  const float right[4] = {1, 0, 0, 0};
  const float blue[4] = {0, 0, 1, 1};
  write(shift.get(), right, 16);
  write(colour.get(), blue, 16);
  ID3D11Buffer* vsBuffers[] = {shift.get()};
  ID3D11Buffer* psBuffers[] = {colour.get()};
  context->VSSetConstantBuffers(0, 1, vsBuffers);
  context->PSSetConstantBuffers(0, 1, psBuffers);
  RenderTarget t = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  bindTarget(t.view.get());
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
  context->VSSetShader(vs.get(), nullptr, 0);
  context->PSSetShader(ps.get(), nullptr, 0);
  context->Draw(4, 0);
  // Blue on the right and nothing on the left holds only if each stage read its own b0.
  expectRgba(rgba8At(t.texture.get(), 48, 10), {0, 0, 255, 255});
  expectRgba(rgba8At(t.texture.get(), 16, 10), {0, 0, 0, 0});
}

// One buffer is rewritten before each of four draws, and the target is read only after the last.
// If the draws shared storage, the earlier quarters could show a later colour.
TEST_F(D3D11DrawTest, MapDiscardGivesEachDrawTheContentsWrittenBeforeIt) {
  auto ps = pixelShader("cbuffer Colour : register(b0) { float4 colour; };\nfloat4 main() : SV_Target { return colour; }");
  auto cb = constants(16);
  ID3D11Buffer* buffers[] = {cb.get()};
  context->PSSetConstantBuffers(0, 1, buffers);
  RenderTarget t = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  bindTarget(t.view.get());
  const float colours[4][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
  for (int frame = 0; frame < 4; ++frame) {
    // A quarter of the target per frame, each with freshly mapped contents.
    const D3D11_VIEWPORT quarter{frame * 16.0f, 0, 16, kSize, 0, 1};
    context->RSSetViewports(1, &quarter);
    write(cb.get(), colours[frame], 16);
    drawFullScreen(ps.get());
  }
  // Samples the middle column of each quarter: 8, 24, 40 and 56.
  for (int frame = 0; frame < 4; ++frame)
    expectRgba(rgba8At(t.texture.get(), frame * 16 + 8, 30),
               {int(colours[frame][0] * 255), int(colours[frame][1] * 255), int(colours[frame][2] * 255), 255});
  // Only dynamic buffers map for writing.
  auto fixed = buffer(D3D11_BIND_CONSTANT_BUFFER, colours, 16, D3D11_USAGE_IMMUTABLE);
  D3D11_MAPPED_SUBRESOURCE mapped{};
  EXPECT_EQ(context->Map(fixed.get(), 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), E_INVALIDARG);
}

// Follows the translation counter through creation, drawing and re-creation. It may rise once,
// when the bytecode is first seen; translating during a draw would stall a frame.
TEST_F(D3D11DrawTest, ProgramsAreTranslatedOncePerShaderAndNeverAtDrawTime) {
  const char* source = "float4 main() : SV_Target { return float4(0.5, 0.5, 0.5, 1); }";
  const UINT before = translations();
  auto first = pixelShader(source);
  EXPECT_EQ(translations(), before + 1);
  // A separate compile of the same text gives equal bytecode, so the translation must be found by
  // content and not by shader object.
  auto second = pixelShader(source);  // the same bytecode again
  EXPECT_EQ(translations(), before + 1);
  RenderTarget t = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  bindTarget(t.view.get());
  // Alternates between the two shader objects so that each draw follows a change of pixel shader.
  for (int i = 0; i < 3; ++i) {
    drawFullScreen(first.get());
    drawFullScreen(second.get());
  }
  EXPECT_EQ(translations(), before + 1);
  expectRgba(rgba8At(t.texture.get(), 3, 3), {128, 128, 128, 255});
  // Made again after every shader of it was released: the translation is kept.
  first = {};
  second = {};
  auto third = pixelShader(source);
  drawFullScreen(third.get());
  EXPECT_EQ(translations(), before + 1);
}

TEST_F(D3D11DrawTest, InputLayoutsMatchTheVertexStageBySemantic) {
  const std::string vsSource = "float4 main(float3 p : POSITION, float3 n : NORMAL) : SV_Position { return float4(p + n, 1); }";
  const auto bytecode = compileHlsl(vsSource, "main", Stage::Vertex);
  // Leaves out NORMAL, which the vertex shader reads, so the layout must be refused.
  const D3D11_INPUT_ELEMENT_DESC onlyPosition[] = {
      {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0}};
  // Supplies both semantics the shader needs, which leaves slot 16 as the reason for the refusal.
  const D3D11_INPUT_ELEMENT_DESC badSlot[] = {
      {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 16, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0}};
  // Lists the elements in another order than the shader's parameters and adds a TEXCOORD the
  // shader never reads. Both are allowed, since matching goes by semantic and only missing inputs
  // count.
  const D3D11_INPUT_ELEMENT_DESC both[] = {
      {"NORMAL", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 12, D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
      {"TEXCOORD", 0, DXGI_FORMAT_R32G32_FLOAT, 1, 0, D3D11_INPUT_PER_VERTEX_DATA, 0}};
  ID3D11InputLayout* made = nullptr;
  // compileHlsl returns 32-bit words while the API takes bytes, hence the factor of 4 here and in
  // the other creation calls.
  EXPECT_EQ(device->CreateInputLayout(onlyPosition, 1, bytecode.data(), bytecode.size() * 4, &made), E_INVALIDARG);
  EXPECT_EQ(device->CreateInputLayout(badSlot, 2, bytecode.data(), bytecode.size() * 4, &made), E_INVALIDARG);
  const std::uint32_t garbage[8] = {0x07230203, 0x10000, 0, 1, 0, 0xFFFF0001, 0, 0};
  // Uses the element list that succeeds below, so only the bytecode can be at fault.
  EXPECT_EQ(device->CreateInputLayout(both, 3, garbage, sizeof garbage, &made), E_INVALIDARG);
  // One pointer serves the three refused calls, and none of them may have written to it.
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(device->CreateInputLayout(both, 3, bytecode.data(), bytecode.size() * 4, &made), S_OK);
  made->Release();
}

TEST_F(D3D11DrawTest, ShaderCreationRejectsBytecodeOfAnotherStageOrBrokenBytecode) {
  const auto pixel = compileHlsl("float4 main() : SV_Target { return 1; }", "main", Stage::Pixel);
  ID3D11VertexShader* vs = nullptr;
  // The bytecode is valid, so the refusal comes from its stage alone.
  EXPECT_EQ(device->CreateVertexShader(pixel.data(), pixel.size() * 4, nullptr, &vs), E_INVALIDARG);
  auto truncated = pixel;
  // Cuts the module in half while keeping whole words, so its length is still a multiple of four;
  // the next case covers a length that is not.
  truncated.resize(truncated.size() / 2);
  ID3D11PixelShader* ps = nullptr;
  EXPECT_EQ(device->CreatePixelShader(truncated.data(), truncated.size() * 4, nullptr, &ps), E_INVALIDARG);
  EXPECT_EQ(device->CreatePixelShader(pixel.data(), pixel.size() * 4 - 2, nullptr, &ps), E_INVALIDARG);
  EXPECT_EQ(device->CreatePixelShader(nullptr, 0, nullptr, &ps), E_INVALIDARG);
  // Well framed, but its entry point names a function the module does not have.
  const std::uint32_t unresolved[] = {shader_bytecode::kSpirvMagic, 0x10000, 0, 8, 0, (4u << 16) | 15u, 4, 1, 0x6D};
  EXPECT_EQ(device->CreatePixelShader(unresolved, sizeof unresolved, nullptr, &ps), E_INVALIDARG);
  EXPECT_EQ(vs, nullptr);
  EXPECT_EQ(ps, nullptr);
}

}  // namespace

namespace {

TEST_F(D3D11DrawTest, PerInstanceMatrixRowsFeedAMatrixInput) {
  // The engine's instanced-mesh layout: a per-vertex position, four WORLD rows and a colour per
  // instance, validated against a stub stage that declares each element on its own.
  const std::string stub = R"(
void main(in float3 _0 : POSITION, in float4 _1 : WORLD0, in float4 _2 : WORLD1, in float4 _3 : WORLD2,
          in float4 _4 : WORLD3, in float4 _5 : COLOR0, out float4 pos : SV_POSITION) { pos = 0; })";
  auto il = layout(stub, {{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
                          worldRow(0), worldRow(1), worldRow(2), worldRow(3),
                          {"COLOR", 0, DXGI_FORMAT_R32G32B32A32_FLOAT, 1, 64, D3D11_INPUT_PER_INSTANCE_DATA, 1}});
  ASSERT_TRUE(il);
  auto vs = vertexShader(R"(
struct Out { float4 pos : SV_Position; float4 colour : COLOR0; };
Out main(float3 p : POSITION, float4x4 world : WORLD0, float4 colour : COLOR0) {
  Out o; o.pos = mul(float4(p, 1), world); o.colour = colour; return o;
})");
  auto ps = pixelShader(kColouredPixel);
  const float square[] = {-0.1f, 0.1f, 0.5f, 0.1f, 0.1f, 0.5f, -0.1f, -0.1f, 0.5f,
                          -0.1f, -0.1f, 0.5f, 0.1f, 0.1f, 0.5f, 0.1f, -0.1f, 0.5f};
  // Row-vector matrices: rows 0-2 scale, row 3 translates.
  const float instances[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -0.5f, 0.5f, 0, 1, 1, 0, 0, 1,
                             2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0.5f, -0.5f, 0, 1, 0, 1, 0, 1};
  auto perVertex = buffer(D3D11_BIND_VERTEX_BUFFER, square, sizeof square);
  auto perInstance = buffer(D3D11_BIND_VERTEX_BUFFER, instances, sizeof instances);
  RenderTarget t = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  bindTarget(t.view.get());
  context->IASetInputLayout(il.get());
  bindVertices(0, perVertex.get(), 12);
  bindVertices(1, perInstance.get(), 80);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  context->VSSetShader(vs.get(), nullptr, 0);
  context->PSSetShader(ps.get(), nullptr, 0);
  context->DrawInstanced(6, 2, 0, 0);
  expectRgba(rgba8At(t.texture.get(), 16, 16), {255, 0, 0, 255});
  // The first square reaches 0.1 * 32 = 3.2 pixels from its centre at 16, so it ends at 19.2. The
  // second is centred on 48 and reaches 6.4 pixels, to 54.4; undoubled it would stop at 51.2,
  // short of pixel 53.
  expectRgba(rgba8At(t.texture.get(), 20, 20), {0, 0, 0, 0});   // outside the unscaled square
  expectRgba(rgba8At(t.texture.get(), 53, 53), {0, 255, 0, 255});  // inside the doubled one only
}

}  // namespace

namespace {

TEST_F(D3D11DrawTest, BoundObjectsOutliveTheCallersReferencesAndNullPixelStagesWriteNoColour) {
  const std::uint8_t white[] = {255, 255, 255, 255};
  auto view = texture2D(DXGI_FORMAT_R8G8B8A8_UNORM, 1, 1, 1, 1, white, 4);
  // A plain copy of the pointer that adds no reference. After the release below, only the context
  // keeps the view alive.
  ID3D11ShaderResourceView* bound = view.get();
  context->PSSetShaderResources(0, 1, &bound);
  view = nullptr;  // the context's reference keeps the view and its texture
  // Load reads texel (0, 0) of mip 0 directly, so no sampler has to be bound.
  auto ps = pixelShader("Texture2D t : register(t0);\nfloat4 main() : SV_Target { return t.Load(int3(0, 0, 0)); }");
  RenderTarget t = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  bindTarget(t.view.get());
  drawFullScreen(ps.get());
  expectRgba(rgba8At(t.texture.get(), 7, 7), {255, 255, 255, 255});
  const float grey[4] = {0.5f, 0.5f, 0.5f, 0.5f};
  // Replaces the white with a value the next draw would visibly change: 0.5 * 255 rounds to 128 in
  // all four channels.
  context->ClearRenderTargetView(t.view.get(), grey);
  // Without a pixel shader the draw still runs, but the grey must survive it.
  drawFullScreen(nullptr);
  expectRgba(rgba8At(t.texture.get(), 7, 7), {128, 128, 128, 128});
}

}  // namespace

namespace {

TEST_F(D3D11DrawTest, InstancesOfSeventySixBytesPlaceAndColourTheirCopiesAndCountFromZero) {
  // Per instance in slot 1: WORLD0-3 (row-vector matrix rows) and a float3 COLOR0, 76 bytes.
  struct Instance {
    float world[4][4];
    float colour[3];
  };
  static_assert(sizeof(Instance) == 76);
  // The instance number comes back through alpha. Adding 1 keeps instance 0 apart from an
  // untouched pixel, whose alpha is 0, and nointerpolation hands the value over unchanged.
  const std::string vsSource = R"(
struct Out { float4 pos : SV_Position; nointerpolation float4 colour : COLOR0; };
Out main(float3 p : POSITION, float4x4 world : WORLD0, float3 colour : COLOR0, uint instance : SV_InstanceID) {
  Out o; o.pos = mul(float4(p, 1), world); o.colour = float4(colour, (instance + 1) / 16.0); return o;
})";
  auto il = layout(vsSource, {{"POSITION", 0, DXGI_FORMAT_R32G32B32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0},
                              worldRow(0), worldRow(1), worldRow(2), worldRow(3),
                              {"COLOR", 0, DXGI_FORMAT_R32G32B32_FLOAT, 1, 64, D3D11_INPUT_PER_INSTANCE_DATA, 1}});
  auto vs = vertexShader(vsSource);
  auto ps = pixelShader(kColouredPixel);
  // A unit square of two triangles; each instance scales it to a cell of a 4 x 4 grid and moves it there.
  const float square[] = {0, 0, 0.5f, 1, 0, 0.5f, 0, -1, 0.5f, 0, -1, 0.5f, 1, 0, 0.5f, 1, -1, 0.5f};
  constexpr int kInstances = 16;
  // In pixels, a cell is 16 wide and the square in it 8, which leaves a margin of 4 on every side.
  constexpr float kCell = 0.5f, kScale = 0.25f;  // clip units
  std::vector<Instance> instances(kInstances);
  for (int i = 0; i < kInstances; ++i) {
    Instance& in = instances[i];
    in = {};
    in.world[0][0] = in.world[1][1] = kScale;
    in.world[2][2] = in.world[3][3] = 1;
    // Instance 5 sits in column 1, row 1: x = -1 + 0.5 + 0.125 = -0.375 and y = 1 - 0.5 - 0.125 =
    // 0.375. Half the scale is the margin that centres the square in its cell.
    in.world[3][0] = -1 + (i % 4) * kCell + kScale / 2;
    in.world[3][1] = 1 - (i / 4) * kCell - kScale / 2;
    in.colour[0] = (i % 4) / 4.0f;
    in.colour[1] = (i / 4) / 4.0f;
    in.colour[2] = 1;
  }
  auto perVertex = buffer(D3D11_BIND_VERTEX_BUFFER, square, sizeof square);
  auto perInstance = buffer(D3D11_BIND_VERTEX_BUFFER, instances.data(), kInstances * sizeof(Instance));
  RenderTarget t = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  bindTarget(t.view.get());
  context->IASetInputLayout(il.get());
  bindVertices(0, perVertex.get(), 12);
  // A stride of 76 is no multiple of 16; rounding it up to 80 would shift every instance after the
  // first.
  bindVertices(1, perInstance.get(), sizeof(Instance));
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  context->VSSetShader(vs.get(), nullptr, 0);
  context->PSSetShader(ps.get(), nullptr, 0);
  // From instance 3 on: their data, while the instance number still starts at 0.
  constexpr int kFirst = 3;
  // Draws 13 instances. In Direct3D the start location moves the per-instance fetch but is not
  // added to SV_InstanceID, whereas a GL instance number built with the base included would give
  // wrong alphas.
  context->DrawInstanced(6, kInstances - kFirst, 0, kFirst);
  const auto pixels = readBack(t.texture.get());
  for (int i = 0; i < kInstances; ++i) {
    SCOPED_TRACE(i);
    const Instance& in = instances[i];
    // The centre of the moved square, in pixels.
    const float cx = in.world[3][0] + kScale / 2, cy = in.world[3][1] - kScale / 2;
    const int x = static_cast<int>((cx + 1) / 2 * kSize), y = static_cast<int>((1 - cy) / 2 * kSize);
    std::array<std::uint8_t, 4> got{};
    // The pixels are packed four bytes each in rows of kSize, with row 0 at the top.
    std::memcpy(got.data(), &pixels[(y * kSize + x) * 4], 4);
    // The instances before the start location must not appear at all, so their cells keep the
    // initial zero.
    if (i < kFirst) {
      expectRgba(got, {0, 0, 0, 0});
      continue;
    }
    // For instance 5, red and green are 0.25 * 255, rounded to 64, and alpha is (5 - 3 + 1) / 16 *
    // 255, rounded to 48.
    expectRgba(got, {static_cast<int>(std::lround(in.colour[0] * 255)), static_cast<int>(std::lround(in.colour[1] * 255)), 255,
                     static_cast<int>(std::lround((i - kFirst + 1) / 16.0 * 255))});
  }
}

TEST_F(D3D11DrawTest, DiscardedAndClippedPixelsWriteNeitherColourNorDepth) {
  // Left quarter clipped, every third diagonal discarded; then a farther red quad behind.
  auto holes = pixelShader(R"(
float4 main(float4 pos : SV_Position, float2 uv : TEXCOORD0) : SV_Target {
  clip(float2(1, uv.x - 0.25));
  if ((uint(pos.x) + uint(pos.y)) % 3 == 0) discard;
  return float4(1, 1, 1, 1);
})");
  auto red = pixelShader("float4 main() : SV_Target { return float4(1, 0, 0, 1); }");
  RenderTarget t = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  DepthTarget depth = depthTarget();
  // Starts at the far plane, so either draw passes the depth test wherever nothing nearer has been
  // written.
  context->ClearDepthStencilView(depth.view.get(), D3D11_CLEAR_DEPTH, 1, 0);
  bindTarget(t.view.get(), depth.view.get());
  drawFullScreen(holes.get());
  // The quad's z of 0.5 lands at 0.7 in this depth range: behind what the first draw wrote.
  const D3D11_VIEWPORT behind{0, 0, kSize, kSize, 0.4f, 1.0f};
  context->RSSetViewports(1, &behind);
  drawFullScreen(red.get());
  const auto pixels = readBack(t.texture.get());
  int wrong = 0;
  for (UINT y = 0; y < kSize; ++y) {
    for (UINT x = 0; x < kSize; ++x) {
      // Repeats the shader's two conditions at the pixel centre; SV_Position is x + 0.5, which the
      // shader's uint conversion cuts back to x.
      const bool kept = (x + 0.5f) / kSize >= 0.25f && (x + y) % 3 != 0;
      const std::uint8_t* p = &pixels[(y * kSize + x) * 4];
      // Kept pixels are white and the others red, so red and alpha are 255 everywhere and green
      // and blue tell the two apart.
      wrong += !(p[0] == 255 && p[1] == (kept ? 255 : 0) && p[2] == (kept ? 255 : 0) && p[3] == 255);
    }
  }
  // Mismatches are counted and checked once, so a broken discard gives one failure with a total
  // instead of thousands of messages.
  EXPECT_EQ(wrong, 0);
}

}  // namespace
