/*
 * Checks that the adapter hands out one shared object per state description and that the D3D11
 * objects behind it match. The first test compares pointers and the cache size; the second reads
 * descriptions back from the device objects with GetDesc. Both use the adapter of the screen
 * fixture.
 */
#include "ScreenFixture.h"

#include "engine/RenderState.h"
#include "engine/SamplerState.h"

using StateCache = ScreenTest;

TEST_F(StateCache, SameDescriptionGivesTheSameObject) {
  // Counted before the default lookup, so the final states + 1 also proves that the default state
  // was already cached.
  const std::size_t states = adapter()->renderStateCache.size();
  EXPECT_EQ(adapter()->getRenderState(defaultRenderStateDesc()), adapter()->defaultRenderState);
  RenderStateDesc additive = defaultRenderStateDesc();
  additive.flags = kRenderDepthTest;
  additive.colorBlend[0] = kBlendAdditive;
  RenderState* first = adapter()->getRenderState(additive);
  EXPECT_EQ(adapter()->getRenderState(additive), first);
  EXPECT_NE(first, adapter()->defaultRenderState);
  EXPECT_EQ(adapter()->renderStateCache.size(), states + 1);

  SamplerDesc desc;
  desc.code = kSamplerBilinearClamp;
  desc.minLod = -1e-37f;
  desc.maxLod = 1e37f;
  desc.maxAnisotropy = 8;
  SamplerState* sampler = adapter()->getSamplerState(desc);
  EXPECT_EQ(adapter()->getSamplerState(desc), sampler);
  // Only the code changes, so the sampler lookup must take it into account.
  desc.code = kSamplerPointWrap;
  EXPECT_NE(adapter()->getSamplerState(desc), sampler);
}

TEST_F(StateCache, DeviceObjectsCarryTheTranslatedDescriptions) {
  SamplerDesc desc;
  desc.code = kSamplerBilinearClamp;
  D3D11_SAMPLER_DESC sampler{};
  adapter()->getSamplerState(desc)->sampler->GetDesc(&sampler);
  EXPECT_EQ(sampler.Filter, D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT);
  EXPECT_EQ(sampler.AddressU, D3D11_TEXTURE_ADDRESS_CLAMP);
  EXPECT_EQ(sampler.AddressW, D3D11_TEXTURE_ADDRESS_CLAMP);

  RenderStateDesc alpha = defaultRenderStateDesc();
  alpha.flags = 0;
  alpha.colorBlend[0] = kBlendAlpha;
  const RenderState* state = adapter()->getRenderState(alpha);
  D3D11_BLEND_DESC blend{};
  state->blendState->GetDesc(&blend);
  EXPECT_TRUE(blend.RenderTarget[0].BlendEnable);
  EXPECT_EQ(blend.RenderTarget[0].SrcBlend, D3D11_BLEND_SRC_ALPHA);
  // The colour is blended by source alpha, but the target's old alpha contributes nothing to the
  // new one.
  EXPECT_EQ(blend.RenderTarget[0].DestBlendAlpha, D3D11_BLEND_ZERO);
  D3D11_RASTERIZER_DESC rasterizer{};
  state->rasterizerState->GetDesc(&rasterizer);
  EXPECT_EQ(rasterizer.CullMode, D3D11_CULL_NONE);
  // All bits set, so no sample is masked out.
  EXPECT_EQ(state->sampleMask, 0xFFFFFFFFu);
  EXPECT_EQ(state->stencilReference, 0u);
}
