// Sampling: point against linear, the address modes, mip selection, cube faces rendered as
// targets and sampled by direction, 3D textures, and unbound slots reading zero.

#include "tests/platform/D3D11TestDevice.h"

#include <cstring>

namespace {

// Samples t0 with s0 at the coordinates and level in b0.
const char* const kSampleAt = R"(
Texture2D t : register(t0);
SamplerState s : register(s0);
cbuffer At : register(b0) { float4 at; };
float4 main() : SV_Target { return t.SampleLevel(s, at.xy, at.z); })";

class D3D11SamplerTest : public D3D11Test {
protected:
  // Draws a 4x4 target in which each pixel samples the same point, since the coordinates come from
  // b0 rather than the rasterizer, then reads one pixel back. A null view is passed on as an array
  // of one null, which unbinds t0.
  std::array<std::uint8_t, 4> sampleAt(ID3D11ShaderResourceView* view, ID3D11SamplerState* s, float u, float v, float lod = 0) {
    RenderTarget out = target(DXGI_FORMAT_R8G8B8A8_UNORM, 4, 4);
    bindTarget(out.view.get(), nullptr, 4, 4);
    // The shader and buffer are made on the first call, when SetUp has already created the device,
    // and reused by later calls in the same test.
    if (!ps) ps = pixelShader(kSampleAt);
    if (!at) at = constants(16);
    // Four floats fill the one 16-byte register of b0; the shader reads u and v from at.xy and the
    // level from at.z.
    const float values[4] = {u, v, lod, 0};
    write(at.get(), values, sizeof values);
    ID3D11Buffer* buffers[] = {at.get()};
    context->PSSetConstantBuffers(0, 1, buffers);
    context->PSSetShaderResources(0, 1, &view);
    context->PSSetSamplers(0, 1, &s);
    drawFullScreen(ps.get());
    return rgba8At(out.texture.get(), 1, 1);
  }

  Ref<ID3D11PixelShader> ps;
  Ref<ID3D11Buffer> at;
};

TEST_F(D3D11SamplerTest, PointAndLinearFilteringAndEachAddressMode) {
  const std::uint8_t texels[] = {0, 0, 0, 255, 255, 255, 255, 255};  // black, white
  auto view = texture2D(DXGI_FORMAT_R8G8B8A8_UNORM, 2, 1, 1, 1, texels, 4);
  struct Case {
    const char* what;
    D3D11_FILTER filter;
    D3D11_TEXTURE_ADDRESS_MODE address;
    float u;
    std::array<int, 4> expected;
  };
  // The texture is two texels wide, so u = 0.375 lies at 0.75 texels: point takes texel 0, while
  // linear measures from texel centres, 0.75 - 0.5 = 0.25, and gives 0.25 * 255, about 64. At u =
  // 1.125, wrap goes to 0.125 (black), clamp stays on the last texel (white), mirror folds back to
  // 0.875 (white), and border returns the red passed to sampler below.
  const Case cases[] = {
      {"point", D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP, 0.375f, {0, 0, 0, 255}},
      {"linear", D3D11_FILTER_MIN_MAG_LINEAR_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP, 0.375f, {64, 64, 64, 255}},
      {"wrap", D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_WRAP, 1.125f, {0, 0, 0, 255}},
      {"clamp", D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP, 1.125f, {255, 255, 255, 255}},
      {"border", D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_BORDER, 1.125f, {255, 0, 0, 255}},
      {"mirror", D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_MIRROR, 1.125f, {255, 255, 255, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = sampler(c.filter, c.address, {1, 0, 0, 1});
    // The tolerance of 1 leaves room for how the filtered 63.75 is rounded.
    expectRgba(sampleAt(view.get(), s.get(), c.u, 0.5f), c.expected, 1);
  }
}

// Builds a tightly packed RGBA8 mip chain, largest level first, which is the order texture2D walks
// for a single slice. Each level has one flat colour, so a sampled texel names its level: level 2
// is (60, 195, 0). The colours fit a byte up to level 8, where red is 240.
std::vector<std::uint8_t> levelColours(UINT size, UINT levels) {
  std::vector<std::uint8_t> data;
  for (UINT level = 0; level < levels; ++level) {
    const UINT w = std::max(1u, size >> level);
    for (UINT i = 0; i < w * w; ++i) data.insert(data.end(), {std::uint8_t(level * 30), std::uint8_t(255 - level * 30), 0, 255});
  }
  return data;
}

TEST_F(D3D11SamplerTest, LevelsAreSelectedByLodAndClampedByTheSampler) {
  // Three levels, 4x4, 2x2 and 1x1, make the full chain for this size.
  const auto data = levelColours(4, 3);
  auto view = texture2D(DXGI_FORMAT_R8G8B8A8_UNORM, 4, 4, 3, 1, data.data(), 4);
  auto s = sampler(D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_WRAP);
  for (int level = 0; level < 3; ++level)
    expectRgba(sampleAt(view.get(), s.get(), 0.5f, 0.5f, static_cast<float>(level)), {level * 30, 255 - level * 30, 0, 255});
  // The 0 and 1 after the address modes are the LOD bias and maximum anisotropy; the range is the
  // closing pair, MinLOD 0 and MaxLOD 0. The request for level 2 below is therefore clamped to
  // level 0, which is (0, 255, 0).
  D3D11_SAMPLER_DESC desc{D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_WRAP, D3D11_TEXTURE_ADDRESS_WRAP,
                          D3D11_TEXTURE_ADDRESS_WRAP, 0, 1, D3D11_COMPARISON_NEVER, {}, 0, 0};
  ID3D11SamplerState* clamped = nullptr;
  ASSERT_EQ(device->CreateSamplerState(&desc, &clamped), S_OK);
  expectRgba(sampleAt(view.get(), clamped, 0.5f, 0.5f, 2), {0, 255, 0, 255});
  clamped->Release();
}

TEST_F(D3D11SamplerTest, ScreenDerivativesPickTheLevel) {
  // 256 texels over 64 pixels: four texels a pixel, level 2.
  const auto data = levelColours(256, 9);
  auto view = texture2D(DXGI_FORMAT_R8G8B8A8_UNORM, 256, 256, 9, 1, data.data(), 4);
  auto s = sampler(D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_WRAP);
  RenderTarget out = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  bindTarget(out.view.get());
  // Sample, unlike the SampleLevel in kSampleAt, derives the level from how uv changes between
  // neighbouring pixels. That needs interpolated coordinates across the target; a constant uv
  // would have zero derivatives.
  auto sample = pixelShader(R"(
Texture2D t : register(t0);
SamplerState s : register(s0);
float4 main(float4 p : SV_Position, float2 uv : TEXCOORD0) : SV_Target { return t.Sample(s, uv); })");
  ID3D11ShaderResourceView* views[] = {view.get()};
  ID3D11SamplerState* samplers[] = {s.get()};
  context->PSSetShaderResources(0, 1, views);
  context->PSSetSamplers(0, 1, samplers);
  drawFullScreen(sample.get());
  // uv moves 1/64 a pixel, or 4 texels of 256, and log2(4) is 2, so the colour is (2 * 30, 255 - 2
  // * 30).
  expectRgba(rgba8At(out.texture.get(), 30, 30), {60, 195, 0, 255});
}

TEST_F(D3D11SamplerTest, UnboundSlotsReadZero) {
  auto s = sampler(D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_WRAP);
  const std::uint8_t white[] = {255, 255, 255, 255};
  auto view = texture2D(DXGI_FORMAT_R8G8B8A8_UNORM, 1, 1, 1, 1, white, 4);
  // The white result shows that the slot was bound and sampled, so the zeros that follow come from
  // unbinding it and not from a draw that never worked.
  expectRgba(sampleAt(view.get(), s.get(), 0.5f, 0.5f), {255, 255, 255, 255});
  ID3D11ShaderResourceView* none = nullptr;
  // Alpha too reads zero, unlike GL's incomplete textures.
  expectRgba(sampleAt(none, s.get(), 0.5f, 0.5f), {0, 0, 0, 0});
}

TEST_F(D3D11SamplerTest, CubeFacesRenderedAsTargetsAreSampledByDirection) {
  constexpr UINT kFace = 8;
  // A cube is a 2D texture with six array slices and the cube flag; slices 0 to 5 are +X, -X, +Y,
  // -Y, +Z, -Z.
  D3D11_TEXTURE2D_DESC desc{kFace, kFace, 1, 6, DXGI_FORMAT_R8G8B8A8_UNORM, {1, 0}, D3D11_USAGE_DEFAULT,
                            D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE, 0, D3D11_RESOURCE_MISC_TEXTURECUBE};
  ID3D11Texture2D* cube = nullptr;
  ASSERT_EQ(device->CreateTexture2D(&desc, nullptr, &cube), S_OK);
  auto halves = pixelShader(R"(
float4 main(float4 p : SV_Position, float2 uv : TEXCOORD0) : SV_Target { return uv.y < 0.5 ? float4(1, 1, 1, 1) : float4(0, 0, 0, 1); })");
  for (UINT face = 0; face < 6; ++face) {
    D3D11_RENDER_TARGET_VIEW_DESC rtv{};
    rtv.Format = desc.Format;
    // Render target views have no cube dimension, so a face is addressed as one array slice: mip
    // 0, first slice face, one slice.
    rtv.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2DARRAY;
    rtv.Texture2DArray = {0, face, 1};
    ID3D11RenderTargetView* view = nullptr;
    ASSERT_EQ(device->CreateRenderTargetView(cube, &rtv, &view), S_OK);
    // Dividing by 255 makes the stored red byte face * 40, and full blue marks the texel as
    // cleared. Face 0 is then drawn over, so its clear colour is not expected anywhere below.
    const float colour[4] = {face * 40 / 255.0f, 0, 1, 1};
    context->ClearRenderTargetView(view, colour);
    if (face == 0) {  // +X: the top half white, the bottom half black
      bindTarget(view, nullptr, kFace, kFace);
      drawFullScreen(halves.get());
    }
    view->Release();
  }
  // The context still holds face 0 as its target after the Release above. Direct3D 11 will not
  // keep a resource bound for reading while it is bound for output, so the cube has to come off
  // before cubeView is set.
  context->OMSetRenderTargets(0, nullptr, nullptr);
  D3D11_SHADER_RESOURCE_VIEW_DESC srv{};
  srv.Format = desc.Format;
  srv.ViewDimension = D3D11_SRV_DIMENSION_TEXTURECUBE;
  srv.TextureCube = {0, 1};
  ID3D11ShaderResourceView* cubeView = nullptr;
  ASSERT_EQ(device->CreateShaderResourceView(cube, &srv, &cubeView), S_OK);

  RenderTarget out = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  bindTarget(out.view.get());
  // Each 8-pixel column samples one direction. Columns 0 and 1 both hit +X, above and below its
  // middle, and columns 2 to 6 hit faces 1 to 5; column 7 only repeats +Z to fill the width.
  auto sample = pixelShader(R"(
TextureCube t : register(t0);
SamplerState s : register(s0);
float4 main(float4 p : SV_Position) : SV_Target {
  static const float3 directions[8] = { float3(1, 0.5, 0), float3(1, -0.5, 0), float3(-1, 0, 0), float3(0, 1, 0),
                                        float3(0, -1, 0), float3(0, 0, 1), float3(0, 0, -1), float3(0, 0, 1) };
  return t.SampleLevel(s, directions[min(int(p.x) / 8, 7)], 0);
})");
  auto s = sampler(D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP);
  ID3D11SamplerState* samplers[] = {s.get()};
  context->PSSetShaderResources(0, 1, &cubeView);
  context->PSSetSamplers(0, 1, samplers);
  drawFullScreen(sample.get());
  // For +X, y = 0.5 maps to v = (1 - 0.5) / 2 = 0.25, the upper half that was drawn white. A face
  // stored upside down would swap this result with the next.
  expectRgba(rgba8At(out.texture.get(), 4, 4), {255, 255, 255, 255});  // +X, upper half
  expectRgba(rgba8At(out.texture.get(), 12, 4), {0, 0, 0, 255});       // +X, lower half
  // Face 1 is read at x = 20, in column 2, because +X takes the first two columns.
  for (UINT face = 1; face < 6; ++face)
    expectRgba(rgba8At(out.texture.get(), 8 * (face + 1) + 4, 4), {int(face) * 40, 0, 255, 255});
  cubeView->Release();
  cube->Release();
}

TEST_F(D3D11SamplerTest, VolumeSlicesUploadWithTheirPitchesAndSampleByDepth) {
  constexpr UINT kSide = 4;
  constexpr UINT kRowPitch = kSide * 4 + 8;          // padded rows
  constexpr UINT kSlicePitch = kRowPitch * kSide + 16;  // padded slices
  // Rows are 24 bytes for 16 of texels and slices 112 bytes. The 0xEE fill stays only in the
  // padding, so an upload that ignored either pitch would bring in 0xEE or shifted texels.
  std::vector<std::uint8_t> data(kSlicePitch * kSide, 0xEE);
  for (UINT z = 0; z < kSide; ++z)
    for (UINT y = 0; y < kSide; ++y)
      for (UINT x = 0; x < kSide; ++x) {
        std::uint8_t* texel = &data[z * kSlicePitch + y * kRowPitch + x * 4];
        texel[0] = std::uint8_t(z * 60);
        // Green tells x and y apart, so swapped or slipped rows show up as well as wrong slices.
        texel[1] = std::uint8_t(x * 10 + y);
        texel[2] = 0;
        texel[3] = 255;
      }
  D3D11_TEXTURE3D_DESC desc{kSide, kSide, kSide, 1, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_USAGE_DEFAULT, D3D11_BIND_SHADER_RESOURCE, 0, 0};
  const D3D11_SUBRESOURCE_DATA init{data.data(), kRowPitch, kSlicePitch};
  ID3D11Texture3D* volume = nullptr;
  ASSERT_EQ(device->CreateTexture3D(&desc, &init, &volume), S_OK);
  const auto bytes = readBack(volume);
  // Requiring exactly 256 bytes also establishes that the mapped slices are tightly packed, at 64
  // bytes each, which the indices below depend on.
  ASSERT_EQ(bytes.size(), std::size_t{kSide} * kSide * kSide * 4);
  // This is texel x = 1, y = 2, z = 3, at 16 texels a slice and 4 a row: red is 3 * 60 = 180 and
  // green is 1 * 10 + 2 = 12.
  EXPECT_EQ(bytes[(3 * 16 + 2 * 4 + 1) * 4 + 0], 180);
  EXPECT_EQ(bytes[(3 * 16 + 2 * 4 + 1) * 4 + 1], 12);

  ID3D11ShaderResourceView* view = nullptr;
  ASSERT_EQ(device->CreateShaderResourceView(volume, nullptr, &view), S_OK);
  RenderTarget out = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  bindTarget(out.view.get());
  // Each 16-pixel column samples the centre of one slice; column 2 gives (2 + 0.5) / 4 = 0.625.
  // The 0.1 in x and y falls in texel 0, so green is 0.
  auto sample = pixelShader(R"(
Texture3D t : register(t0);
SamplerState s : register(s0);
float4 main(float4 p : SV_Position) : SV_Target { return t.SampleLevel(s, float3(0.1, 0.1, (int(p.x) / 16 + 0.5) / 4), 0); })");
  auto s = sampler(D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP);
  ID3D11SamplerState* samplers[] = {s.get()};
  context->PSSetShaderResources(0, 1, &view);
  context->PSSetSamplers(0, 1, samplers);
  drawFullScreen(sample.get());
  for (int z = 0; z < 4; ++z) expectRgba(rgba8At(out.texture.get(), 16 * z + 8, 8), {z * 60, 0, 0, 255});
  view->Release();
  volume->Release();
}

}  // namespace

namespace {

TEST_F(D3D11SamplerTest, CubeFromInitialDataFaceByFaceLevelByLevel) {
  // Two levels per face, faces in Direct3D order, each texel (face, level).
  std::vector<std::uint8_t> data;
  // Faces are the outer loop and levels the inner one, matching the order in which texture2D cuts
  // up the data. A face takes 16 + 4 texels, or 80 bytes.
  for (int face = 0; face < 6; ++face)
    for (int level = 0, w = 4; level < 2; ++level, w /= 2)
      for (int i = 0; i < w * w; ++i) data.insert(data.end(), {std::uint8_t(face * 40), std::uint8_t(level * 200), 0, 255});
  // texture2D makes its view from a null description, so sampling it as a TextureCube below relies
  // on the cube flag alone to give a cube view.
  auto view = texture2D(DXGI_FORMAT_R8G8B8A8_UNORM, 4, 4, 2, 6, data.data(), 4, false, D3D11_RESOURCE_MISC_TEXTURECUBE);
  ASSERT_TRUE(view);
  RenderTarget out = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  bindTarget(out.view.get());
  // The x column picks the face and the half of the target picks the level: above row 32 level 0,
  // below it level 1. Columns past the sixth repeat the last face.
  auto sample = pixelShader(R"(
TextureCube t : register(t0);
SamplerState s : register(s0);
float4 main(float4 p : SV_Position) : SV_Target {
  static const float3 directions[6] = { float3(1, 0, 0), float3(-1, 0, 0), float3(0, 1, 0), float3(0, -1, 0),
                                        float3(0, 0, 1), float3(0, 0, -1) };
  return t.SampleLevel(s, directions[min(int(p.x) / 8, 5)], p.y < 32 ? 0 : 1);
})");
  auto s = sampler(D3D11_FILTER_MIN_MAG_MIP_POINT, D3D11_TEXTURE_ADDRESS_CLAMP);
  ID3D11ShaderResourceView* views[] = {view.get()};
  ID3D11SamplerState* samplers[] = {s.get()};
  context->PSSetShaderResources(0, 1, views);
  context->PSSetSamplers(0, 1, samplers);
  drawFullScreen(sample.get());
  for (int face = 0; face < 6; ++face) {
    expectRgba(rgba8At(out.texture.get(), 8 * face + 4, 10), {face * 40, 0, 0, 255});
    // Row 50 is in the lower half, so green must be 1 * 200 from level 1, while red still names
    // the face.
    expectRgba(rgba8At(out.texture.get(), 8 * face + 4, 50), {face * 40, 200, 0, 255});
  }
}

}  // namespace

namespace {

TEST_F(D3D11Test, OneDepthSliceOfAVolumeIsARenderTarget) {
  D3D11_TEXTURE3D_DESC desc{4, 4, 4, 1, DXGI_FORMAT_R8G8B8A8_UNORM, D3D11_USAGE_DEFAULT, D3D11_BIND_RENDER_TARGET, 0, 0};
  ID3D11Texture3D* volume = nullptr;
  ASSERT_EQ(device->CreateTexture3D(&desc, nullptr, &volume), S_OK);
  D3D11_RENDER_TARGET_VIEW_DESC rtv{};
  rtv.Format = desc.Format;
  rtv.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE3D;
  // The fields are mip, first depth slice and slice count, so this view covers slice 2 alone.
  rtv.Texture3D = {0, 2, 1};
  ID3D11RenderTargetView* slice = nullptr;
  ASSERT_EQ(device->CreateRenderTargetView(volume, &rtv, &slice), S_OK);
  rtv.Texture3D = {0, 1, 2};  // two of four slices: not one, not all
  ID3D11RenderTargetView* bad = nullptr;
  EXPECT_EQ(device->CreateRenderTargetView(volume, &rtv, &bad), E_INVALIDARG);
  const float zero[4] = {0, 0, 0, 0};
  // A count of -1 means every slice from the first one on. Clearing through this view gives all
  // four slices a known zero before slice 2 is drawn.
  rtv.Texture3D = {0, 0, UINT(-1)};
  ID3D11RenderTargetView* all = nullptr;
  ASSERT_EQ(device->CreateRenderTargetView(volume, &rtv, &all), S_OK);
  context->ClearRenderTargetView(all, zero);
  auto ps = pixelShader("float4 main() : SV_Target { return float4(1, 0, 0, 1); }");
  // The viewport is given as 4x4 to match the volume, so the full-screen draw covers the slice
  // exactly.
  bindTarget(slice, nullptr, 4, 4);
  drawFullScreen(ps.get());
  const auto bytes = readBack(volume);
  ASSERT_EQ(bytes.size(), 4u * 4 * 4 * 4);
  // A slice is 4 * 4 * 4 = 64 bytes, and texel 5 is (1, 1). Only the red of slice 2 may be set; a
  // draw that ignored the view's first slice would light another one.
  for (int z = 0; z < 4; ++z) EXPECT_EQ(bytes[z * 64 + 5 * 4], z == 2 ? 255 : 0) << "slice " << z;
  all->Release();
  slice->Release();
  volume->Release();
}

}  // namespace
