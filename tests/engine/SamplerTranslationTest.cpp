/*
 * Checks how samplerDescOf turns a SamplerDesc into a D3D11_SAMPLER_DESC: the code is split into
 * table indices for the filter and the three address modes, while LOD range, anisotropy and border
 * colour are carried over. The descs are plain memory and need no device.
 */
#include "engine/SamplerState.h"

#include <gtest/gtest.h>

TEST(SamplerTranslation, CodeSelectsFilterAndAddressModes) {
  struct Case {
    SamplerCode code;
    D3D11_FILTER filter;
    D3D11_TEXTURE_ADDRESS_MODE u, v, w;
  };
  // The lowest hex digit picks the filter; the fifth, sixth and seventh pick U, V and W. In
  // 0x4320001 filter 1 is linear for minification only, and 2, 3, 4 give border, mirror and mirror
  // once.
  const Case cases[] = {
      {kSamplerPointWrap, D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_WRAP,
       D3D11_TEXTURE_ADDRESS_WRAP},
      {kSamplerBilinearClamp, D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP,
       D3D11_TEXTURE_ADDRESS_CLAMP, D3D11_TEXTURE_ADDRESS_CLAMP},
      {0x10003, D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP, D3D11_TEXTURE_ADDRESS_WRAP,
       D3D11_TEXTURE_ADDRESS_WRAP},
      {0x4320001, D3D11_FILTER_MIN_LINEAR_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_BORDER, D3D11_TEXTURE_ADDRESS_MIRROR,
       D3D11_TEXTURE_ADDRESS_MIRROR_ONCE},
      {2, D3D11_FILTER_MIN_POINT_MAG_LINEAR_MIP_POINT, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_WRAP,
       D3D11_TEXTURE_ADDRESS_WRAP},
      {7, D3D11_FILTER_MIN_MAG_MIP_LINEAR, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_WRAP,
       D3D11_TEXTURE_ADDRESS_WRAP},
      {8, D3D11_FILTER_ANISOTROPIC, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_WRAP},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    SamplerDesc desc;
    desc.code = c.code;
    const D3D11_SAMPLER_DESC d = samplerDescOf(desc);
    EXPECT_EQ(d.Filter, c.filter);
    EXPECT_EQ(d.AddressU, c.u);
    EXPECT_EQ(d.AddressV, c.v);
    EXPECT_EQ(d.AddressW, c.w);
    EXPECT_EQ(d.ComparisonFunc, D3D11_COMPARISON_NEVER);
    EXPECT_EQ(d.MipLODBias, 0.0f);
  }
}

TEST(SamplerTranslation, RangeAnisotropyAndBorderCarryOver) {
  SamplerDesc desc;
  // Extreme values would expose any clamping or rounding on the way.
  desc.minLod = -1e-37f;
  desc.maxLod = 1e37f;
  desc.maxAnisotropy = 8;
  desc.borderColor[2] = 0.5f;
  const D3D11_SAMPLER_DESC d = samplerDescOf(desc);
  EXPECT_EQ(d.MinLOD, -1e-37f);
  EXPECT_EQ(d.MaxLOD, 1e37f);
  EXPECT_EQ(d.MaxAnisotropy, 8u);
  EXPECT_EQ(d.BorderColor[2], 0.5f);
}

TEST(SamplerTranslationDeathTest, IndicesOutsideTheTablesStop) {
  SamplerDesc filter;
  // The highest filter index used above is 8, anisotropic.
  filter.code = 9;
  EXPECT_DEATH(samplerDescOf(filter), "filter index");
  SamplerDesc address;
  // This puts 5 in the W digit, one past mirror once.
  address.code = 0x5000000;
  EXPECT_DEATH(samplerDescOf(address), "address index");
}
