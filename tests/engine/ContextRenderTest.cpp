/*
 * Draws flat colours into a 32 by 16 target and reads single pixels back, to check index ranges,
 * full-screen passes and clear colours. The fixture binds and clears a new target before each
 * test; a test then builds a shader, writes its colour and draws. Pixels read back hold red in the
 * lowest byte, while clear colours are packed with red in the highest, so the same colour is
 * written differently on the two sides.
 */
#include "ScreenFixture.h"

#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/DrawCall.h"
#include "engine/Geometry.h"
#include "engine/RenderTargetSet.h"
#include "engine/Shader.h"
#include "engine/ShaderCompile.h"

#include <memory>

namespace {

// FullVS needs no vertex buffer: ids 0, 1 and 2 become (-1, 1), (3, 1) and (-1, -3), one triangle
// that reaches past the edges and covers the whole target.
const char* const kColorProgram = R"(
cbuffer Frame : register(b0) { float4 gColor; };
float4 VS(float3 p : POSITION) : SV_POSITION { return float4(p, 1); }
float4 FullVS(uint id : SV_VertexID) : SV_POSITION {
  float2 uv = float2((id << 1) & 2, id & 2);
  return float4(uv.x * 2 - 1, 1 - uv.y * 2, 0.5, 1);
}
float4 PS(float4 p : SV_POSITION) : SV_TARGET { return gColor; }
)";

constexpr std::uint32_t kBlack = 0x000000FFu;  // packed 0xRRGGBBAA: opaque black

std::unique_ptr<Shader> colorShader(const char* vertexEntry) {
  auto shader = std::make_unique<Shader>(currentAdapter);
  std::unique_ptr<ShaderBlob> vs(compileShader(ShaderStageKind::Vertex, "vs_5_0", kColorProgram, vertexEntry));
  std::unique_ptr<ShaderBlob> ps(compileShader(ShaderStageKind::Pixel, "ps_5_0", kColorProgram, "PS"));
  shader->addStage(*vs);
  shader->addStage(*ps);
  return shader;
}

// Index 0 is the program's only constant buffer, Frame. The variable is set between map and unmap,
// and alpha is fixed at 1, so drawn pixels read back with 0xFF on top.
void writeColor(Shader& shader, float r, float g, float b) {
  const float color[4] = {r, g, b, 1.0f};
  shader.constantBuffers[0]->map();
  shader.constantBuffers[0]->setVariable("gColor", color);
  shader.constantBuffers[0]->unmap();
}

class ContextRender : public ScreenTest {
protected:
  void SetUp() override {
    GpuResourceDesc desc;
    desc.flags = 0x10009;
    desc.format = kFormatRGBA8;
    desc.width = 32;
    desc.height = 16;
    target = std::make_unique<GpuResource>(adapter(), desc);
    adapter()->context->bindTargets(RenderTargetSet(kClearColor, kBlack, target.get(), nullptr, 0));
  }

  // Rows are 32 pixels long, as set in SetUp; change both together. Pixel (28, 8) is element 284.
  std::uint32_t pixel(int x, int y) { return readPixels(target.get())[y * 32 + x]; }

  std::unique_ptr<GpuResource> target;
};

// Takes three floats a vertex, 96 bits or 12 bytes, so positions must hold count * 3 values.
std::unique_ptr<GpuResource> vertexBuffer(const float* positions, int count) {
  GpuResourceDesc desc;
  desc.flags = 0x104;
  desc.bitsPerElement = 96;
  desc.width = count;
  return std::make_unique<GpuResource>(currentAdapter, desc, positions, static_cast<std::size_t>(count) * 12);
}

}  // namespace

TEST_F(ContextRender, IndexedDrawWithARangeDrawsOnlyThoseIndices) {
  // Left and right halves of the target as two clockwise triangle pairs.
  const float positions[] = {-1, -1, 0, -1, 1, 0, 0, 1, 0, 0, -1, 0, 1, 1, 0, 1, -1, 0};
  // Vertices 2 and 3 lie on the centre line and serve both halves. The first six indices draw the
  // left half, the last six the right.
  const std::uint16_t indices[] = {0, 1, 2, 0, 2, 3, 3, 2, 4, 3, 4, 5};
  Geometry geometry(adapter());
  geometry.vertexResources[0] = vertexBuffer(positions, 6);
  GpuResourceDesc indexDesc;
  indexDesc.flags = 0x102;
  indexDesc.bitsPerElement = 16;
  indexDesc.width = 12;
  geometry.indexResource = std::make_unique<GpuResource>(adapter(), indexDesc, indices, sizeof indices);
  geometry.setFormat(adapter()->defaultFormats[2].get(), 0x10300);
  geometry.finalize();
  auto shader = colorShader("VS");
  writeColor(*shader, 0.0f, 1.0f, 0.0f);

  const std::uint32_t rightHalf[2] = {6, 12};
  DrawCall call;
  call.shader = shader.get();
  call.geometry = &geometry;
  call.range = rightHalf;
  adapter()->context->draw(call);
  // Still the clear colour: green here would mean the range was ignored.
  EXPECT_EQ(pixel(4, 8), 0xFF000000u);
  EXPECT_EQ(pixel(28, 8), 0xFF00FF00u);

  // The target is not cleared in between, so the left pixel turns red only if a null range draws
  // all twelve indices.
  writeColor(*shader, 1.0f, 0.0f, 0.0f);
  call.range = nullptr;
  adapter()->context->draw(call);
  EXPECT_EQ(pixel(4, 8), 0xFF0000FFu);
  EXPECT_EQ(pixel(28, 8), 0xFF0000FFu);
}

TEST_F(ContextRender, FullScreenPassCoversTheTarget) {
  auto shader = colorShader("FullVS");
  writeColor(*shader, 0.0f, 0.0f, 1.0f);
  adapter()->context->drawFullScreen(shader.get(), 3);
  EXPECT_EQ(pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(pixel(31, 15), 0xFFFF0000u);
}

// Nothing is drawn, as binding alone does the clear. Red 0xFF and alpha 0x80 differ, so swapping
// them would show.
TEST_F(ContextRender, ClearColourUnpacksRedGreenBlueAlpha) {
  adapter()->context->bindTargets(RenderTargetSet(kClearColor, 0xFF000080u, target.get(), nullptr, 0));
  EXPECT_EQ(pixel(5, 5), 0x800000FFu);
}
