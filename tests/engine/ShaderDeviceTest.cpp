/*
 * Compiles small HLSL sources and checks how a Shader gathers their stages, constant buffers and
 * textures, and how variables are written to a mapped buffer. The ShaderDevice tests get a fresh
 * Shader with a vertex and a pixel stage, on an adapter shared by the suite. A constant buffer has
 * to be mapped before a variable is set and unmapped afterwards. The ShaderCompile tests need no
 * screen and look at the returned blob and at what is logged to stderr.
 */
#include "ScreenFixture.h"

#include "engine/ConstantBuffer.h"
#include "engine/SamplerState.h"
#include "engine/Shader.h"
#include "engine/ShaderCompile.h"
#include "engine/ShaderStage.h"
#include "tests/support/DebugObjectName.h"

#include <cstring>
#include <memory>
#include <string>

namespace {

// Both stages use Frame, but only the pixel stage uses Material, and b1 is left free between them.
// In Frame the matrix takes bytes 0 to 63, gEyePos 64 to 75 and gTime 76 to 79, as gTime fits in
// the register that gEyePos leaves unfilled. The tests below rely on these offsets.
const char* const kSharedBuffer = R"(
cbuffer Frame : register(b0) { float4x4 gWorldViewProj; float3 gEyePos; float gTime; };
cbuffer Material : register(b2) { float4 gColor; };
float4 VS(float3 p : POSITION) : SV_POSITION { return mul(float4(p, 1), gWorldViewProj) + gTime; }
float4 PS(float4 p : SV_POSITION) : SV_TARGET { return float4(gEyePos, gTime) * gColor; }
)";

// Picks the profile from the stage: vs_5_0 for Vertex and ps_5_0 for any other kind. The result is
// null when the source does not compile, so callers check it before use.
std::unique_ptr<ShaderBlob> compile(ShaderStageKind stage, const char* source, const char* entry) {
  const char* profile = stage == ShaderStageKind::Vertex ? "vs_5_0" : "ps_5_0";
  return std::unique_ptr<ShaderBlob>(compileShader(stage, profile, source, entry));
}

class ShaderDevice : public ScreenTest {
protected:
  void SetUp() override {
    shader = std::make_unique<Shader>(adapter());
    vertex = compile(ShaderStageKind::Vertex, kSharedBuffer, "VS");
    pixel = compile(ShaderStageKind::Pixel, kSharedBuffer, "PS");
    // A failed assertion here ends the set-up before a null blob is dereferenced, and the test
    // body is then skipped.
    ASSERT_TRUE(vertex && pixel);
    shader->addStage(*vertex);
    shader->addStage(*pixel);
  }

  std::unique_ptr<Shader> shader;
  std::unique_ptr<ShaderBlob> vertex;
  std::unique_ptr<ShaderBlob> pixel;
};

}  // namespace

TEST_F(ShaderDevice, BufferDeclaredByTwoStagesIsOneBufferWithBothStageBits) {
  EXPECT_EQ(vertex->stage, ShaderStageKind::Vertex);
  EXPECT_NE(shader->stage(ShaderStageKind::Vertex), nullptr);
  EXPECT_NE(shader->stage(ShaderStageKind::Pixel), nullptr);
  const ConstantBuffer* frame = shader->constantBuffers[0].get();
  ASSERT_NE(frame, nullptr);
  // The pixel stage is bit 0x10, as Material shows below, and the vertex stage is 0x01; a buffer
  // used by both has 0x11.
  EXPECT_EQ(frame->stageMask, 0x11u);
  EXPECT_EQ(frame->bindPoint, 0u);
  // 64 bytes of matrix + 12 of gEyePos + 4 of gTime = 80.
  EXPECT_EQ(frame->size, 80u);
  ASSERT_EQ(frame->variables.size(), 3u);
  EXPECT_EQ(frame->variables.at("gEyePos").offset, 64);
  EXPECT_EQ(frame->variables.at("gEyePos").size, 12);
  EXPECT_EQ(frame->variables.at("gTime").offset, 76);
  const ConstantBuffer* material = shader->constantBuffers[2].get();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->stageMask, 0x10u);
  for (int slot : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(shader->constantBuffers[slot], nullptr) << slot;
}

TEST_F(ShaderDevice, AddingAStageAgainReplacesIt) {
  // The stage made first has no name; the replacement's tells them apart.
  ShaderBlob named = *pixel;
  named.name = "replacement";
  shader->addStage(named);
  ASSERT_NE(shader->stage(ShaderStageKind::Pixel), nullptr);
  EXPECT_EQ(debugObjectName(shader->stage(ShaderStageKind::Pixel)->shader.get()), "replacement");
  // Replacing the pixel stage must not cost the shared buffer its vertex bit or its place in slot
  // 0.
  EXPECT_EQ(shader->constantBuffers[0]->stageMask, 0x11u);
}

TEST_F(ShaderDevice, MatricesAreWrittenTransposedAndFloatsCopyTheirDeclaredSize) {
  ConstantBuffer* frame = shader->constantBuffers[0].get();
  frame->map();
  // The 0xAB filling marks bytes that no call has written, so a write outside a variable shows up.
  std::memset(frame->mapped, 0xAB, frame->size);
  Matrix4 m;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m.m[i][j] = static_cast<float>(10 * i + j);
  // Element [i][j] is 10 * i + j, so the transposed matrix starts 0, 10, 20, 30 and its fifth
  // float is 1.
  frame->setMatrix("gWorldViewProj", m);
  float written[16];
  std::memcpy(written, frame->mapped, sizeof written);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(written[i], m.m[i][0]) << i;  // first column first
  EXPECT_EQ(written[4], m.m[0][1]);

  const float four[4] = {1.0f, 2.0f, 3.0f, 4.0f};
  // The source has 16 bytes but gTime only 4, so just the 1.0 is copied. gTime ends the buffer at
  // byte 80; copying all 16 would run past it.
  frame->setVariable("gTime", four, sizeof four);
  float time = 0.0f;
  std::memcpy(&time, frame->mapped + 76, 4);
  EXPECT_EQ(time, 1.0f);
  for (std::uint32_t i = 80; i < frame->size; ++i) EXPECT_EQ(frame->mapped[i], 0xAB);
  std::uint8_t after[4];
  std::memcpy(after, frame->mapped + 64, 4);
  EXPECT_EQ(after[0], 0xAB);  // gEyePos untouched
  frame->unmap();
}

TEST_F(ShaderDevice, ShortSourceFillsTheRestOfTheVariableWithZeros) {
  ConstantBuffer* frame = shader->constantBuffers[0].get();
  frame->map();
  std::memset(frame->mapped, 0xAB, frame->size);
  const float x = 5.0f;
  testing::internal::CaptureStderr();
  // A 4-byte source for the 12-byte gEyePos: x is written, y and z become zero, and the log names
  // the variable.
  frame->setVariable("gEyePos", x);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("gEyePos"), std::string::npos);
  float eye[3];
  std::memcpy(eye, frame->mapped + 64, sizeof eye);
  EXPECT_EQ(eye[0], 5.0f);
  EXPECT_EQ(eye[1], 0.0f);
  EXPECT_EQ(eye[2], 0.0f);
  // Byte 76 is the first of gTime: the zero filling must stop at the end of gEyePos.
  EXPECT_EQ(frame->mapped[76], 0xAB);
  frame->unmap();
}

TEST_F(ShaderDevice, UndeclaredNameOrUnmappedWriteStops) {
  ConstantBuffer* frame = shader->constantBuffers[0].get();
  const float x = 0.0f;
  // The name is declared here, so only the missing map can stop the call. Below, the buffer is
  // mapped and only the name is wrong: lookup is case-sensitive. Each call dies in a child
  // process, so the test itself goes on.
  EXPECT_DEATH(frame->setVariable("gTime", x), "not mapped");
  frame->map();
  EXPECT_DEATH(frame->setVariable("gtime", x), "not declared");
  frame->unmap();
}

// The slot table has eight entries whatever a stage file declares.
TEST_F(ShaderDevice, MoreThanEightBuffersOrABindPointAboveSevenIsRefused) {
  std::string nine;
  std::string sum = "0";
  // Builds buffers B0 to B8 at b0 to b8 and a sum that reads each of them, since the compiler
  // drops an unused buffer from what it reports.
  for (int i = 0; i < 9; ++i) {
    nine += "cbuffer B" + std::to_string(i) + " : register(b" + std::to_string(i) + ") { float4 g" +
            std::to_string(i) + "; };\n";
    sum += " + g" + std::to_string(i);
  }
  const std::string manyBuffers = nine + "float4 PS() : SV_TARGET { return " + sum + "; }\n";
  // A single buffer, so the count is in order and only its bind point, 8, can be refused.
  const char* const highBindPoint =
      "cbuffer High : register(b8) { float4 gHigh; };\nfloat4 PS() : SV_TARGET { return gHigh; }\n";
  struct Case {
    std::string source;
    const char* refusal;
  };
  for (const Case& c : {Case{manyBuffers, "more than eight constant buffers"},
                        Case{highBindPoint, "constant buffer bind point above 7"}}) {
    const std::unique_ptr<ShaderBlob> blob = compile(ShaderStageKind::Pixel, c.source.c_str(), "PS");
    // Both sources are valid HLSL and must compile; the refusal comes from addStage.
    ASSERT_NE(blob, nullptr) << c.refusal;
    Shader refusing(adapter());
    EXPECT_DEATH(refusing.addStage(*blob), c.refusal);
  }
}

TEST_F(ShaderDevice, SetTextureGrowsThePixelListsWithNulls) {
  GpuResourceDesc desc;
  desc.flags = 0x10009;
  desc.format = kFormatRGBA8;
  desc.width = 4;
  desc.height = 4;
  GpuResource texture(adapter(), desc);
  SamplerDesc samplerDesc;
  SamplerState* sampler = adapter()->getSamplerState(samplerDesc);
  // Setting slot 3 of an empty list makes it four long, with nulls in 0 to 2. The vertex lists are
  // not touched.
  shader->setTexture(3, &texture, sampler);
  const auto& views = shader->views[static_cast<int>(ShaderStageKind::Pixel)];
  const auto& samplers = shader->samplers[static_cast<int>(ShaderStageKind::Pixel)];
  ASSERT_EQ(views.size(), 4u);
  ASSERT_EQ(samplers.size(), 4u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(views[i], nullptr);
    EXPECT_EQ(samplers[i], nullptr);
  }
  EXPECT_EQ(views[3], texture.shaderResourceView());
  EXPECT_EQ(samplers[3], sampler->sampler);
  EXPECT_TRUE(shader->views[static_cast<int>(ShaderStageKind::Vertex)].empty());
  EXPECT_DEATH(shader->setTexture(16, &texture, sampler), "texture slot");
}

TEST(ShaderCompile, SyntaxErrorLogsTheDiagnosticsAndGivesNoBlob) {
  testing::internal::CaptureStderr();
  const std::unique_ptr<ShaderBlob> blob =
      compileShader(ShaderStageKind::Pixel, "ps_5_0", "float4 PS( : SV_TARGET { return 0; }", "PS");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(blob, nullptr);
  // Finds the first error line of any kind. If the compiler's diagnostics were missing, both
  // searches would stop at the failure line and the order check below would fail.
  const std::size_t diagnostics = log.find("Error: ");
  const std::size_t failure = log.find("Error: Shader compilation fail");
  EXPECT_NE(diagnostics, std::string::npos);
  EXPECT_NE(failure, std::string::npos);
  EXPECT_LT(diagnostics, failure);
  EXPECT_EQ(log.find("Fatal error"), std::string::npos) << "the program goes on";
}

TEST(ShaderCompile, WarningsOfASuccessfulCompileAreLoggedAsWarnings) {
  testing::internal::CaptureStderr();
  const std::unique_ptr<ShaderBlob> blob = compileShader(
      ShaderStageKind::Vertex, "vs_5_0", "[unknownAttribute]\nfloat4 VS(float4 p : POSITION) : SV_Position { return p; }",
      "VS");
  const std::string log = testing::internal::GetCapturedStderr();
  ASSERT_NE(blob, nullptr);
  // A match at position 0 means that the log begins with this prefix. The lower-case "warning: "
  // looked for next is the compiler's own wording, which the case-sensitive search keeps apart.
  EXPECT_EQ(log.rfind("Warning: ", 0), 0u) << log;
  EXPECT_NE(log.find("warning: "), std::string::npos) << log;
  EXPECT_EQ(log.find("Error"), std::string::npos) << log;
  EXPECT_EQ(log.find("Fatal error"), std::string::npos) << log;
}

TEST(ShaderCompile, SuccessGivesABlobOfTheStage) {
  // Another profile and entry name than the tests above use, to show that both are taken from the
  // arguments.
  std::unique_ptr<ShaderBlob> blob(compileShader(ShaderStageKind::Vertex, "vs_4_0",
                                                 "float4 main(float3 p : POSITION) : SV_POSITION { return float4(p, 1); }",
                                                 "main"));
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(blob->stage, ShaderStageKind::Vertex);
  EXPECT_FALSE(blob->bytes.empty());
}
