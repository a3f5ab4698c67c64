// Every texture format the engine maps: known texels uploaded and sampled back, and known
// colours rendered into each target format and read back through a staging copy.

#include "tests/platform/D3D11TestDevice.h"

#include <cstring>

namespace {

// One row of the sampling table. For a block format `element` covers the whole 4x4 texture;
// otherwise it is repeated for each of the 16 texels. `expected` is what a shader load returns,
// with channels the format lacks read as 0 and a missing alpha as 1. A tolerance of 0 demands an
// exact match.
struct SampledFormat {
  const char* name;
  DXGI_FORMAT format;
  std::vector<std::uint8_t> element;  // one texel, or one 4x4 block
  bool block;
  std::array<float, 4> expected;
  float tolerance;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case prints its name and not a
// dump of the struct's bytes.
void PrintTo(const SampledFormat& c, std::ostream* os) { *os << c.name; }

std::vector<std::uint8_t> floats(std::initializer_list<float> values) {
  std::vector<std::uint8_t> bytes(values.size() * 4);
  std::memcpy(bytes.data(), values.begin(), bytes.size());
  return bytes;
}

// Serves alone as a BC1 block and as the second half of the BC2 and BC3 blocks. Its rows all
// expect red 1, green 0 and blue 0; since the sRGB curve leaves 0 and 1 unchanged, the sRGB rows
// can share the same colours.
const std::vector<std::uint8_t> kRedBc1 = {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};

// Takes `a` by value because it grows the copy. The order matters: BC2 and BC3 blocks hold eight
// bytes of alpha first, then eight of colour.
std::vector<std::uint8_t> join(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Expected values follow from each format's decoding. UNORM divides by the channel's maximum: byte
// 128 gives 128/255, a BC2 alpha of 8 gives 8/15. The sRGB rows decode colour through the curve,
// so 188/255 = 0.737 becomes about 0.503, while alpha 128 stays linear at 128/255. BGRA rows list
// blue first in memory, so the first byte turns up in the third expected channel.
const SampledFormat kSampledFormats[] = {
    {"RGBA8", DXGI_FORMAT_R8G8B8A8_UNORM, {64, 128, 191, 255}, false, {64 / 255.f, 128 / 255.f, 191 / 255.f, 1}, 0.002f},
    {"RGBA8_SRGB", DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, {188, 0, 255, 128}, false, {0.503f, 0, 1, 128 / 255.f}, 0.005f},
    {"BGRA8", DXGI_FORMAT_B8G8R8A8_UNORM, {64, 128, 191, 255}, false, {191 / 255.f, 128 / 255.f, 64 / 255.f, 1}, 0.002f},
    {"BGRA8_SRGB", DXGI_FORMAT_B8G8R8A8_UNORM_SRGB, {0, 0, 188, 255}, false, {0.503f, 0, 0, 1}, 0.005f},
    {"R8", DXGI_FORMAT_R8_UNORM, {128}, false, {128 / 255.f, 0, 0, 1}, 0.002f},
    {"RG8", DXGI_FORMAT_R8G8_UNORM, {255, 64}, false, {1, 64 / 255.f, 0, 1}, 0.002f},
    {"R16F", DXGI_FORMAT_R16_FLOAT, {0x00, 0xC0}, false, {-2, 0, 0, 1}, 0},
    {"RG16F", DXGI_FORMAT_R16G16_FLOAT, {0x00, 0x38, 0x00, 0xC0}, false, {0.5f, -2, 0, 1}, 0},
    {"RGBA16F", DXGI_FORMAT_R16G16B16A16_FLOAT, {0x00, 0x34, 0x00, 0x38, 0x00, 0x3C, 0x00, 0x40}, false, {0.25f, 0.5f, 1, 2}, 0},
    {"RGBA16", DXGI_FORMAT_R16G16B16A16_UNORM, {0xFF, 0xFF, 0, 0, 0, 0x80, 0xFF, 0xFF}, false, {1, 0, 0.5f, 1}, 0.001f},
    {"R32F", DXGI_FORMAT_R32_FLOAT, floats({3.5f}), false, {3.5f, 0, 0, 1}, 0},
    {"RG32F", DXGI_FORMAT_R32G32_FLOAT, floats({-1.5f, 1e6f}), false, {-1.5f, 1e6f, 0, 1}, 0},
    {"RGBA32F", DXGI_FORMAT_R32G32B32A32_FLOAT, floats({1, -2, 3.25f, 100}), false, {1, -2, 3.25f, 100}, 0},
    {"RGB10A2", DXGI_FORMAT_R10G10B10A2_UNORM, {0xFF, 0x03, 0x00, 0xA0}, false, {1, 0, 512 / 1023.f, 2 / 3.f}, 0.002f},
    {"BC1", DXGI_FORMAT_BC1_UNORM, kRedBc1, true, {1, 0, 0, 1}, 0.002f},
    {"BC1_SRGB", DXGI_FORMAT_BC1_UNORM_SRGB, kRedBc1, true, {1, 0, 0, 1}, 0.002f},
    {"BC2", DXGI_FORMAT_BC2_UNORM, join({0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88}, kRedBc1), true, {1, 0, 0, 8 / 15.f}, 0.002f},
    {"BC2_SRGB", DXGI_FORMAT_BC2_UNORM_SRGB, join({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kRedBc1), true, {1, 0, 0, 1}, 0.002f},
    {"BC3", DXGI_FORMAT_BC3_UNORM, join({0x80, 0x00, 0, 0, 0, 0, 0, 0}, kRedBc1), true, {1, 0, 0, 128 / 255.f}, 0.002f},
    {"BC3_SRGB", DXGI_FORMAT_BC3_UNORM_SRGB, join({0xFF, 0x00, 0, 0, 0, 0, 0, 0}, kRedBc1), true, {1, 0, 0, 1}, 0.002f},
    // 24-bit depth 0x800000 under stencil 0xAB, read through the R24_UNORM_X8 view as (depth, 0, 0, 1).
    {"R24G8", DXGI_FORMAT_R24G8_TYPELESS, {0x00, 0x00, 0x80, 0xAB}, false, {0.5f, 0, 0, 1}, 0.0001f},
};

class D3D11SampledFormatTest : public D3D11Test, public ::testing::WithParamInterface<SampledFormat> {};

// Fills a 4x4 texture with the element, copies it texel for texel into a float target of the same
// size and compares the result. Load takes integer coordinates and no sampler, so neither
// filtering nor addressing can alter the value.
TEST_P(D3D11SampledFormatTest, UploadedTexelsSampleBackAsTheirValue) {
  const SampledFormat& f = GetParam();
  std::vector<std::uint8_t> data;
  // RGBA8 thus uploads 16 * 4 = 64 bytes, while BC1 uploads one 8-byte block that covers all 16
  // texels.
  const UINT elements = f.block ? 1 : 16;  // a 4x4 texture
  for (UINT i = 0; i < elements; ++i) data.insert(data.end(), f.element.begin(), f.element.end());
  auto view = texture2D(f.format, 4, 4, 1, 1, data.data(), static_cast<UINT>(f.element.size()), f.block);
  ASSERT_TRUE(view);
  // A 32-bit float target neither clamps nor rounds to a UNORM step, so values such as -2 or 1e6
  // come through and can be compared exactly.
  RenderTarget out = target(DXGI_FORMAT_R32G32B32A32_FLOAT, 4, 4);
  bindTarget(out.view.get(), nullptr, 4, 4);
  // SV_Position holds pixel centres, so pixel 2 arrives as 2.5 and truncates to texel 2: each
  // output pixel reads the texel at its own position.
  auto ps = pixelShader("Texture2D t : register(t0);\n"
                        "float4 main(float4 p : SV_Position) : SV_Target { return t.Load(int3(p.xy, 0)); }");
  ID3D11ShaderResourceView* views[] = {view.get()};
  context->PSSetShaderResources(0, 1, views);
  drawFullScreen(ps.get());
  // Reads the first and last rows, so an upload that only fills the top of the texture fails.
  for (UINT y : {0u, 3u}) {
    const auto texel = rgba32fAt(out.texture.get(), 2, y);
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(texel[c], f.expected[c], f.tolerance) << f.name << " channel " << c;
  }
}

// The generator turns the row's name into the test's suffix. Names must therefore be unique within
// the table and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Formats, D3D11SampledFormatTest, ::testing::ValuesIn(kSampledFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// `expected` lists the encoded bytes in memory order, and its length doubles as the size of one
// texel when the test computes offsets. `tolerance` applies to each byte.
struct TargetFormat {
  const char* name;
  DXGI_FORMAT format;
  std::vector<std::uint8_t> expected;  // the texel of (0.25, 0.5, 0.75, 1)
  int tolerance;
};

void PrintTo(const TargetFormat& c, std::ostream* os) { *os << c.name; }

// The values are half-float bit patterns already; this only lays them out as bytes and converts
// nothing.
std::vector<std::uint8_t> halfs(std::initializer_list<std::uint16_t> values) {
  std::vector<std::uint8_t> bytes(values.size() * 2);
  std::memcpy(bytes.data(), values.begin(), bytes.size());
  return bytes;
}

// 0.25 * 255 = 63.75 is stored as 64, but as 137 once the sRGB curve is applied; alpha is not
// curved. For halves, 0x3A00 has exponent 14 and mantissa 512, so it is 1.5 * 2^-1 = 0.75. Float
// formats hold all four inputs exactly, hence their tolerance of 0.
const TargetFormat kTargetFormats[] = {
    {"RGBA8", DXGI_FORMAT_R8G8B8A8_UNORM, {64, 128, 191, 255}, 1},
    {"RGBA8_SRGB", DXGI_FORMAT_R8G8B8A8_UNORM_SRGB, {137, 188, 225, 255}, 1},
    {"BGRA8", DXGI_FORMAT_B8G8R8A8_UNORM, {191, 128, 64, 255}, 1},
    {"BGRA8_SRGB", DXGI_FORMAT_B8G8R8A8_UNORM_SRGB, {225, 188, 137, 255}, 1},
    {"R8", DXGI_FORMAT_R8_UNORM, {64}, 1},
    {"R16F", DXGI_FORMAT_R16_FLOAT, halfs({0x3400}), 0},
    {"RG16F", DXGI_FORMAT_R16G16_FLOAT, halfs({0x3400, 0x3800}), 0},
    {"RGBA16F", DXGI_FORMAT_R16G16B16A16_FLOAT, halfs({0x3400, 0x3800, 0x3A00, 0x3C00}), 0},
    {"R32F", DXGI_FORMAT_R32_FLOAT, floats({0.25f}), 0},
    {"RG32F", DXGI_FORMAT_R32G32_FLOAT, floats({0.25f, 0.5f}), 0},
    {"RGBA32F", DXGI_FORMAT_R32G32B32A32_FLOAT, floats({0.25f, 0.5f, 0.75f, 1}), 0},
};

class D3D11TargetFormatTest : public D3D11Test, public ::testing::WithParamInterface<TargetFormat> {};

TEST_P(D3D11TargetFormatTest, RenderedColourReadsBackEncoded) {
  const TargetFormat& f = GetParam();
  RenderTarget t = target(f.format);
  bindTarget(t.view.get());
  // All four channels are written whatever the target; a format with fewer keeps the leading ones,
  // so R8 stores just 0.25.
  auto ps = pixelShader("float4 main() : SV_Target { return float4(0.25, 0.5, 0.75, 1); }");
  drawFullScreen(ps.get());
  UINT pitch = 0;
  const auto bytes = readBack(t.texture.get(), 0, &pitch);
  // Stops the test before the loop indexes into a buffer of the wrong size.
  ASSERT_EQ(bytes.size(), std::size_t{pitch} * kSize);
  for (UINT y : {0u, 31u, 63u}) {
    // Column 5 of row y. Rows are `pitch` bytes apart, which may exceed the width times the texel
    // size.
    const std::uint8_t* texel = &bytes[y * pitch + 5 * f.expected.size()];
    for (std::size_t i = 0; i < f.expected.size(); ++i) EXPECT_NEAR(texel[i], f.expected[i], f.tolerance) << f.name << " byte " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, D3D11TargetFormatTest, ::testing::ValuesIn(kTargetFormats),
                         [](const auto& info) { return std::string(info.param.name); });

// The initial-data layout of a mip chain: each level at its own pitch, read back level by level.
TEST_F(D3D11Test, MipChainInitialDataReadsBackPerLevel) {
  // Builds levels of 8, 4, 2 and 1 texels a side back to back: 64 + 16 + 4 + 1 = 85 texels, 340
  // bytes. Red encodes the level and green the texel index, so a swapped level or shifted row
  // shows up in the comparison.
  std::vector<std::uint8_t> data;
  for (UINT level = 0, w = 8; level < 4; ++level, w /= 2)
    for (UINT i = 0; i < w * w; ++i) data.insert(data.end(), {std::uint8_t(level * 60), std::uint8_t(i), 7, 255});
  D3D11_TEXTURE2D_DESC desc{8, 8, 0, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE, 0, 0};
  D3D11_SUBRESOURCE_DATA init[4];
  std::size_t offset = 0;
  for (UINT level = 0, w = 8; level < 4; ++level, w /= 2) {
    // The pointers are taken only once `data` is complete, because growing the vector could move
    // its storage. The levels start at byte offsets 0, 256, 320 and 336.
    init[level] = {data.data() + offset, w * 4, w * w * 4};
    offset += std::size_t{w} * w * 4;
  }
  ID3D11Texture2D* texture = nullptr;
  ASSERT_EQ(device->CreateTexture2D(&desc, init, &texture), S_OK);
  D3D11_TEXTURE2D_DESC made{};
  texture->GetDesc(&made);
  EXPECT_EQ(made.MipLevels, 4u);  // 0 asks for the full chain
  for (UINT level = 0, w = 8; level < 4; ++level, w /= 2) {
    const auto bytes = readBack(texture, level);
    // The size must be that of tightly packed rows, 16 bytes for the 2x2 level, or the comparison
    // below would run into padding.
    ASSERT_EQ(bytes.size(), std::size_t{w} * w * 4);
    EXPECT_EQ(std::memcmp(bytes.data(), init[level].pSysMem, bytes.size()), 0) << "level " << level;
  }
  texture->Release();
}

// Each case spoils a valid description in one respect, then checks both the error code and the
// output pointer.
TEST_F(D3D11Test, InvalidTextureDescriptionsFailWithInvalidArg) {
  D3D11_TEXTURE2D_DESC good{16, 16, 1, 1, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE, 0, 0};
  struct Case {
    const char* what;
    void (*change)(D3D11_TEXTURE2D_DESC&);
  };
  // 16x16 has five levels (16, 8, 4, 2, 1), so six are too many. A cube needs a multiple of six
  // slices. The immutable case relies on the null initial data that every call here passes.
  const Case cases[] = {
      {"zero width", [](D3D11_TEXTURE2D_DESC& d) { d.Width = 0; }},
      {"too many mips", [](D3D11_TEXTURE2D_DESC& d) { d.MipLevels = 6; }},
      {"unknown format", [](D3D11_TEXTURE2D_DESC& d) { d.Format = DXGI_FORMAT_UNKNOWN; }},
      {"immutable without data", [](D3D11_TEXTURE2D_DESC& d) { d.Usage = D3D11_USAGE_IMMUTABLE; }},
      {"cube of 4 slices", [](D3D11_TEXTURE2D_DESC& d) { d.ArraySize = 4; d.MiscFlags = D3D11_RESOURCE_MISC_TEXTURECUBE; }},
      {"compressed target", [](D3D11_TEXTURE2D_DESC& d) { d.Format = DXGI_FORMAT_BC1_UNORM; d.BindFlags = D3D11_BIND_RENDER_TARGET; }},
      {"colour depth target", [](D3D11_TEXTURE2D_DESC& d) { d.BindFlags = D3D11_BIND_DEPTH_STENCIL; }},
      {"BC size not a multiple of 4", [](D3D11_TEXTURE2D_DESC& d) { d.Format = DXGI_FORMAT_BC1_UNORM; d.Width = 6; }},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case keeps one change from leaking into the next.
    D3D11_TEXTURE2D_DESC desc = good;
    c.change(desc);
    // Starts from a non-null dummy so that the null check proves the failing call cleared the
    // pointer. It is never dereferenced.
    ID3D11Texture2D* texture = reinterpret_cast<ID3D11Texture2D*>(1);
    EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, &texture), E_INVALIDARG) << c.what;
    EXPECT_EQ(texture, nullptr) << c.what;
  }
}

}  // namespace
