// The rewrite of stage inputs to their producer's width refuses what it cannot rewrite, with
// the reason, and leaves the module as it was.

#include "platform/SpirvInputWidening.h"
#include "tests/platform/D3D11TestDevice.h"

#include <spirv_cross.hpp>

#include <string>

namespace {

// The id of the stage input or output with the semantic.
std::uint32_t variableOf(const std::vector<std::uint32_t>& module, const std::string& semantic, bool output) {
  const spirv_cross::Compiler reader(module);
  const spirv_cross::ShaderResources resources = reader.get_shader_resources();
  for (const auto& variable : output ? resources.stage_outputs : resources.stage_inputs)
    if (reader.get_decoration_string(variable.id, spv::DecorationUserSemantic) == semantic) return variable.id;
  ADD_FAILURE() << "no variable " << semantic;
  return 0;
}

TEST(SpirvInputWideningTest, WhatCannotBeWidenedIsRefusedAndTheModuleKept) {
  const std::vector<std::uint32_t> module = compileHlsl(
      "float4 main(float4 p : SV_Position, float2 b : TEXCOORD1, float3x3 m : MATRIX0) : SV_Target {\n"
      "  return float4(b, m[0].x + m[1].y, 1);\n}\n",
      "main", Stage::Pixel);
  ASSERT_FALSE(module.empty());
  const std::uint32_t input = variableOf(module, "TEXCOORD1", false);
  const std::uint32_t matrix = variableOf(module, "MATRIX0", false);
  const std::uint32_t output = variableOf(module, "SV_TARGET", true);
  std::vector<std::uint32_t> truncated(module.begin(), module.begin() + static_cast<std::ptrdiff_t>(module.size() / 2));
  truncated.back() = 0xFFFF0000u;  // an instruction of more words than are left
  const struct {
    const char* name;
    std::vector<std::uint32_t> module;
    SpirvWidenedInput input;
    const char* why;
  } cases[] = {
      {"an output", module, {output, 4}, "is not an input variable"},
      {"a matrix", module, {matrix, 4}, "is neither a scalar nor a vector"},
      {"more than four components", module, {input, 5}, "at most four components"},
      {"a module cut short", truncated, {input, 4}, "overrun"},
      {"no module", {}, {input, 4}, "no header"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint32_t> rewritten = c.module;
    std::string why;
    EXPECT_FALSE(widenSpirvInputs(rewritten, {c.input}, &why));
    EXPECT_NE(why.find(c.why), std::string::npos) << why;
    EXPECT_EQ(rewritten, c.module);
  }
  // An input already as wide as its producer writes is left as it is.
  std::vector<std::uint32_t> kept = module;
  EXPECT_TRUE(widenSpirvInputs(kept, {{input, 2}}, nullptr));
  EXPECT_EQ(kept, module);
}

}  // namespace
