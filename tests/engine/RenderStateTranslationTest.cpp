/*
 * Fills RenderStateDesc values by hand, translates them with rasterizerDescOf, depthStencilDescOf
 * and blendDescOf, and compares the D3D11 descriptions that come back. The tests create no device,
 * so they cover the translation alone. One test also hashes the raw bytes of a desc with nameHash,
 * to show that two descs can give the same blend description and still have different keys.
 */
#include "engine/Adapter.h"
#include "engine/NameHash.h"
#include "engine/RenderState.h"

#include <gtest/gtest.h>

TEST(RenderStateTranslation, DefaultStateTestsAndWritesDepthCullsBackAndDoesNotBlend) {
  const RenderStateDesc desc = defaultRenderStateDesc();
  const D3D11_RASTERIZER_DESC r = rasterizerDescOf(desc);
  EXPECT_EQ(r.FillMode, D3D11_FILL_SOLID);
  EXPECT_EQ(r.CullMode, D3D11_CULL_BACK);
  EXPECT_FALSE(r.FrontCounterClockwise);
  EXPECT_TRUE(r.DepthClipEnable);
  const D3D11_DEPTH_STENCIL_DESC d = depthStencilDescOf(desc);
  EXPECT_TRUE(d.DepthEnable);
  EXPECT_EQ(d.DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ALL);
  EXPECT_EQ(d.DepthFunc, D3D11_COMPARISON_LESS_EQUAL);
  EXPECT_FALSE(d.StencilEnable);
  // With stencil off the face stays at zero, which is not a D3D11_COMPARISON value; those start at
  // 1.
  EXPECT_EQ(d.FrontFace.StencilFunc, 0u);
  const D3D11_BLEND_DESC b = blendDescOf(desc);
  EXPECT_FALSE(b.IndependentBlendEnable);
  EXPECT_FALSE(b.RenderTarget[0].BlendEnable);
  EXPECT_EQ(b.RenderTarget[0].RenderTargetWriteMask, 0xF);
  // D3D11 reads only target 0 while IndependentBlendEnable is false, so the entry of target 1
  // stays zeroed.
  EXPECT_EQ(b.RenderTarget[1].RenderTargetWriteMask, 0);
}

TEST(RenderStateTranslation, BlendCodesSplitIntoFactorsAndOperation) {
  struct Case {
    BlendCode color, alpha;
    D3D11_BLEND src, dst, srcAlpha, dstAlpha;
  };
  // D3D11 has one BlendEnable for colour and alpha together, so one nonzero code turns both on.
  // The half whose code is 0 then gets ONE, ZERO and ADD, which writes the source unchanged.
  const Case cases[] = {
      {kBlendAlpha, 0, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA, D3D11_BLEND_ONE, D3D11_BLEND_ZERO},
      {0, kBlendAdditive, D3D11_BLEND_ONE, D3D11_BLEND_ZERO, D3D11_BLEND_ONE, D3D11_BLEND_ONE},
      {kBlendAdditive, kBlendAlpha, D3D11_BLEND_ONE, D3D11_BLEND_ONE, D3D11_BLEND_SRC_ALPHA, D3D11_BLEND_INV_SRC_ALPHA},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.color << " " << c.alpha);
    RenderStateDesc desc;
    desc.colorBlend[0] = c.color;
    desc.alphaBlend[0] = c.alpha;
    const D3D11_RENDER_TARGET_BLEND_DESC t = blendDescOf(desc).RenderTarget[0];
    EXPECT_TRUE(t.BlendEnable);
    EXPECT_EQ(t.SrcBlend, c.src);
    EXPECT_EQ(t.DestBlend, c.dst);
    EXPECT_EQ(t.BlendOp, D3D11_BLEND_OP_ADD);
    EXPECT_EQ(t.SrcBlendAlpha, c.srcAlpha);
    EXPECT_EQ(t.DestBlendAlpha, c.dstAlpha);
    EXPECT_EQ(t.BlendOpAlpha, D3D11_BLEND_OP_ADD);
  }
}

TEST(RenderStateTranslation, TargetsOneToThreeCountOnlyWithIndependentBlending) {
  RenderStateDesc desc;
  desc.colorBlend[2] = kBlendAdditive;
  // The mask lists channels to leave out: 0xF without 0x8 is the 0x7 expected below once
  // independent blending is on.
  desc.writeDisableMask[2] = 0x8;
  const D3D11_BLEND_DESC shared = blendDescOf(desc);
  EXPECT_EQ(shared.RenderTarget[2].BlendEnable, FALSE);
  EXPECT_EQ(shared.RenderTarget[2].RenderTargetWriteMask, 0);
  // The key still sees the bytes of targets 1-3.
  RenderStateDesc plain;
  EXPECT_NE(nameHash(&desc, sizeof desc), nameHash(&plain, sizeof plain));

  desc.flags = kRenderIndependentBlend;
  const D3D11_BLEND_DESC independent = blendDescOf(desc);
  EXPECT_TRUE(independent.IndependentBlendEnable);
  EXPECT_TRUE(independent.RenderTarget[2].BlendEnable);
  EXPECT_EQ(independent.RenderTarget[2].RenderTargetWriteMask, 0x7);
  EXPECT_EQ(independent.RenderTarget[3].RenderTargetWriteMask, 0xF);
}

TEST(RenderStateTranslation, FlagBitsReachRasterizerAndStencil) {
  RenderStateDesc desc;
  // No depth bit is among these flags, so depth test and depth writes are expected to be off
  // below.
  desc.flags = kRenderCullFront | kRenderWireframe | kRenderScissor | kRenderStencil | kRenderAlphaToCoverage;
  desc.stencilReadMask = 0xF0;
  desc.stencilWriteMask = 0x0F;
  // The numbers are D3D11 enum values. The fail operation comes first, the pass operation third
  // and the comparison last: front 3 is REPLACE and 8 is ALWAYS, back 4 is INCR_SAT.
  desc.frontStencil = {1, 2, 3, 8};
  desc.backStencil = {4, 5, 6, 7};
  desc.depthBias = -3;
  desc.slopeScaledDepthBias = 1.5f;
  const D3D11_RASTERIZER_DESC r = rasterizerDescOf(desc);
  EXPECT_EQ(r.CullMode, D3D11_CULL_FRONT);
  EXPECT_EQ(r.FillMode, D3D11_FILL_WIREFRAME);
  EXPECT_TRUE(r.ScissorEnable);
  EXPECT_EQ(r.DepthBias, -3);
  EXPECT_EQ(r.SlopeScaledDepthBias, 1.5f);
  desc.flags |= kRenderCullBack;  // 0x30: no culling
  EXPECT_EQ(rasterizerDescOf(desc).CullMode, D3D11_CULL_NONE);
  const D3D11_DEPTH_STENCIL_DESC d = depthStencilDescOf(desc);
  EXPECT_FALSE(d.DepthEnable);
  EXPECT_EQ(d.DepthWriteMask, D3D11_DEPTH_WRITE_MASK_ZERO);
  EXPECT_TRUE(d.StencilEnable);
  EXPECT_EQ(d.StencilReadMask, 0xF0);
  EXPECT_EQ(d.FrontFace.StencilPassOp, D3D11_STENCIL_OP_REPLACE);
  EXPECT_EQ(d.FrontFace.StencilFunc, D3D11_COMPARISON_ALWAYS);
  EXPECT_EQ(d.BackFace.StencilFailOp, D3D11_STENCIL_OP_INCR_SAT);
  EXPECT_TRUE(blendDescOf(desc).AlphaToCoverageEnable);
}
