// Culling and winding: clockwise triangles are front faces unless the state says otherwise.

#include "tests/platform/D3D11TestDevice.h"

namespace {

struct CullCase {
  const char* name;
  D3D11_CULL_MODE cull;
  BOOL frontCounterClockwise;
  bool clockwiseDrawn;
  bool counterClockwiseDrawn;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name when a test fails;
// without it the struct would be dumped as raw bytes.
void PrintTo(const CullCase& c, std::ostream* os) { *os << c.name; }

// In the last row TRUE turns the clockwise triangle into the back face, so the same CULL_BACK that
// keeps it in "back" now removes it.
const CullCase kCullCases[] = {
    {"none", D3D11_CULL_NONE, FALSE, true, true},
    {"back", D3D11_CULL_BACK, FALSE, true, false},
    {"front", D3D11_CULL_FRONT, FALSE, false, true},
    {"back_ccw_front", D3D11_CULL_BACK, TRUE, false, true},
};

class D3D11CullTest : public D3D11Test, public ::testing::WithParamInterface<CullCase> {};

TEST_P(D3D11CullTest, OnlyTheFacesTheStateKeepsAreDrawn) {
  const CullCase& c = GetParam();
  // Left: clockwise on screen. Right: counter-clockwise.
  const float positions[] = {-0.9f, 0.9f, -0.1f, 0.9f, -0.5f, 0.1f, 0.1f, 0.9f, 0.5f, 0.1f, 0.9f, 0.9f};
  auto vertices = buffer(D3D11_BIND_VERTEX_BUFFER, positions, sizeof positions);
  const std::string vsSource = "float4 main(float2 p : POSITION) : SV_Position { return float4(p, 0.5, 1); }";
  auto vs = vertexShader(vsSource);
  // vertexShader returns only the shader object, but CreateInputLayout checks the element against
  // the shader's input signature, so the bytecode is compiled again here. It is counted in 32-bit
  // words, hence the times 4 for bytes.
  const auto bytecode = compileHlsl(vsSource, "main", Stage::Vertex);
  const D3D11_INPUT_ELEMENT_DESC element{"POSITION", 0, DXGI_FORMAT_R32G32_FLOAT, 0, 0, D3D11_INPUT_PER_VERTEX_DATA, 0};
  ID3D11InputLayout* layout = nullptr;
  ASSERT_EQ(device->CreateInputLayout(&element, 1, bytecode.data(), bytecode.size() * 4, &layout), S_OK);
  auto ps = pixelShader("float4 main() : SV_Target { return float4(1, 1, 0, 1); }");
  D3D11_RASTERIZER_DESC desc{D3D11_FILL_SOLID, c.cull, c.frontCounterClockwise, 0, 0, 0, TRUE, FALSE, FALSE, FALSE};
  ID3D11RasterizerState* state = nullptr;
  ASSERT_EQ(device->CreateRasterizerState(&desc, &state), S_OK);

  RenderTarget t = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  bindTarget(t.view.get());
  context->RSSetState(state);
  context->IASetInputLayout(layout);
  ID3D11Buffer* vbs[] = {vertices.get()};
  const UINT stride = 8, offset = 0;
  context->IASetVertexBuffers(0, 1, vbs, &stride, &offset);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST);
  context->VSSetShader(vs.get(), nullptr, 0);
  context->PSSetShader(ps.get(), nullptr, 0);
  context->Draw(6, 0);
  // On a 64-pixel target, pixel (16, 12) has its centre near (-0.48, 0.61) in clip space, inside
  // the left triangle; (48, 12) mirrors it in the right one. The pixel shader writes yellow, so
  // red alone tells drawn from culled.
  EXPECT_EQ(rgba8At(t.texture.get(), 16, 12)[0], c.clockwiseDrawn ? 255 : 0);
  EXPECT_EQ(rgba8At(t.texture.get(), 48, 12)[0], c.counterClockwiseDrawn ? 255 : 0);
  layout->Release();
  state->Release();
}

// The generator puts the case name in the test name, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Modes, D3D11CullTest, ::testing::ValuesIn(kCullCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
