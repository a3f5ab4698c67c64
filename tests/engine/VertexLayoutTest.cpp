/*
 * Checks the two steps from a vertex declaration to an input layout. completeDeclaration reads a
 * zero-terminated list and adds a default format where none is given; planVertexLayout turns the
 * result into D3D11 input elements, a stride per slot and the source of a stub vertex shader with
 * matching inputs. D3D11 checks an input layout against a shader signature, so the stub's types
 * have to agree with the formats.
 */
#include "engine/VertexFormat.h"

#include <gtest/gtest.h>

TEST(VertexLayout, PositionNormalTexcoordPacksSlotZero) {
  const VertexElement declaration[] = {kElementPosition, kElementNormal, kElementTexcoord0, 0};
  const std::vector<VertexElement> completed = completeDeclaration(declaration);
  // Three elements and the terminating zero, which the completed list keeps.
  ASSERT_EQ(completed.size(), 4u);
  EXPECT_EQ(completed[0], kElementPosition | elementFormat(kElementFloat3));
  EXPECT_EQ(completed[2], kElementTexcoord0 | elementFormat(kElementFloat2));
  EXPECT_EQ(completed[3], 0u);
  const VertexLayoutPlan plan = planVertexLayout(completed);
  ASSERT_EQ(plan.elements.size(), 3u);
  EXPECT_STREQ(plan.elements[2].SemanticName, "TEXCOORD");
  EXPECT_EQ(plan.elements[1].AlignedByteOffset, 12u);
  EXPECT_EQ(plan.elements[2].AlignedByteOffset, 24u);
  EXPECT_EQ(plan.elements[2].Format, DXGI_FORMAT_R32G32_FLOAT);
  // Two float3 of 12 bytes and a float2 of 8 add up to 32.
  EXPECT_EQ(plan.strides[0], 32u);
  EXPECT_EQ(plan.stubSource,
            "void main(\n"
            "  in float3  _0 : POSITION,\n"
            "  in float3  _1 : NORMAL,\n"
            "  in float2  _2 : TEXCOORD0,\n"
            "  out float4 pos:SV_POSITION\n"
            "){ pos=0; }\n");
}

TEST(VertexLayout, ColourDefaultsToBgra8) {
  const VertexElement declaration[] = {kElementPosition, kElementColor0, 0};
  const VertexLayoutPlan plan = planVertexLayout(completeDeclaration(declaration));
  EXPECT_EQ(plan.elements[1].AlignedByteOffset, 12u);
  EXPECT_EQ(plan.elements[1].Format, DXGI_FORMAT_B8G8R8A8_UNORM);
  // 12 bytes of position and 4 of colour.
  EXPECT_EQ(plan.strides[0], 16u);
}

TEST(VertexLayout, InstancedWorldRowsFillSlotOne) {
  const VertexElement instance = elementSlot(1) | kElementPerInstance;
  const VertexElement declaration[] = {kElementPosition, kElementNormal,         kElementWorld0 | instance,
                                       (kElementWorld0 + 1) | instance, (kElementWorld0 + 2) | instance,
                                       (kElementWorld0 + 3) | instance, 0};
  const std::vector<VertexElement> completed = completeDeclaration(declaration);
  const VertexLayoutPlan plan = planVertexLayout(completed);
  EXPECT_EQ(plan.strides[0], 24u);
  // Offsets are counted per slot: four float4 rows give 64 bytes here, and the last row starts at
  // 48 regardless of the 24 bytes in slot 0.
  EXPECT_EQ(plan.strides[1], 64u);
  EXPECT_EQ(plan.elements[5].InputSlot, 1u);
  EXPECT_EQ(plan.elements[5].AlignedByteOffset, 48u);
  EXPECT_EQ(plan.elements[5].SemanticIndex, 3u);
  EXPECT_EQ(plan.elements[5].InputSlotClass, D3D11_INPUT_PER_INSTANCE_DATA);
  // A rate of 1 advances the row with each instance; D3D11 requires 0 for per-vertex elements.
  EXPECT_EQ(plan.elements[5].InstanceDataStepRate, 1u);
  EXPECT_EQ(plan.elements[0].InstanceDataStepRate, 0u);
  EXPECT_NE(plan.stubSource.find("  in float4  _5 : WORLD3,\n"), std::string::npos);
}

TEST(VertexLayout, ExplicitFormatIsKept) {
  const VertexElement declaration[] = {kElementPosition | elementFormat(kElementHalf4),
                                       kElementTexcoord0 | elementFormat(kElementRgba8Uint), 0};
  const std::vector<VertexElement> completed = completeDeclaration(declaration);
  EXPECT_EQ(completed[0], declaration[0]);
  const VertexLayoutPlan plan = planVertexLayout(completed);
  EXPECT_EQ(plan.elements[0].Format, DXGI_FORMAT_R16G16B16A16_FLOAT);
  // Half4 takes 8 bytes and the four byte-sized integers take 4.
  EXPECT_EQ(plan.strides[0], 12u);
  // An integer format needs an integer type in the stub, so this is uint4 and not float4.
  EXPECT_NE(plan.stubSource.find("  in uint4  _1 : TEXCOORD0,\n"), std::string::npos);
}

TEST(VertexLayoutDeathTest, BrokenDeclarationsStop) {
  const VertexElement badSemantic[] = {7, 0};
  EXPECT_DEATH(planVertexLayout(completeDeclaration(badSemantic)), "semantic");
  // Rows 0 to 3 are the ones with a default format, so a fifth row has to name its own.
  const VertexElement noWorldDefault[] = {kElementWorld0 + 4, 0};
  EXPECT_DEATH(planVertexLayout(completeDeclaration(noWorldDefault)), "format");
  const VertexElement badSlot[] = {kElementPosition | elementSlot(4), 0};
  EXPECT_DEATH(planVertexLayout(completeDeclaration(badSlot)), "slot");
  // 33 elements is one over the limit; the zero added next ends the list and is not counted.
  std::vector<VertexElement> tooLong(33, kElementPosition);
  tooLong.push_back(0);
  EXPECT_DEATH(completeDeclaration(tooLong.data()), "32 elements");
}
