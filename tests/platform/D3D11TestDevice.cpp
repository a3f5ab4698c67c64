/*
 * Gives each test its own debug-mode D3D11 device and builds shaders, buffers, textures and views
 * on it. SetUp has to succeed first: the fixture's helpers work through the shared device and
 * context, and drawFullScreen needs the vertex shader made there. HLSL text goes through
 * compileHlsl to become words, which the shader and layout helpers hand to the device. A typical
 * test makes a target, binds it with bindTarget, draws with drawFullScreen and checks a texel that
 * rgba8At takes from readBack. Most failures are recorded without stopping the helper, so a
 * returned Ref can be empty.
 */
#include "tests/platform/D3D11TestDevice.h"

#include "platform/D3D11Device.h"
#include "platform/D3DCompiler.h"

#include <cstring>

// The two low bits of the vertex id are the uv corner: ids 0, 1, 2, 3 give (0,0), (1,0), (0,1),
// (1,1), which land at clip positions (-1,1), (1,1), (-1,-1), (1,-1). The y term is flipped so
// that v grows downwards. Depth is a constant 0.5.
const char* const kFullScreenVertexHlsl = R"(
struct Out { float4 pos : SV_Position; float2 uv : TEXCOORD0; };
Out main(uint id : SV_VertexID) {
  Out o;
  float2 uv = float2(id & 1, id >> 1);
  o.uv = uv;
  o.pos = float4(uv.x * 2 - 1, 1 - uv.y * 2, 0.5, 1);
  return o;
}
)";

// Any text in the error blob fails the test, even if the call succeeded. The bytecode is copied
// whenever the call succeeded, so the result is empty only when there is no code.
std::vector<std::uint32_t> compileHlsl(const std::string& source, const char* entryPoint, Stage stage) {
  // Indexed by the numeric value of Stage, so the order here must follow the enum's.
  static const char* const profiles[] = {"vs_5_0", "hs_5_0", "ds_5_0", "gs_5_0", "ps_5_0", "cs_5_0"};
  ID3DBlob* code = nullptr;
  ID3DBlob* errors = nullptr;
  const HRESULT hr = D3DCompile(source.data(), source.size(), nullptr, nullptr, nullptr, entryPoint,
                                profiles[static_cast<int>(stage)], 0, 0, &code, &errors);
  if (errors) {
    ADD_FAILURE() << static_cast<const char*>(errors->GetBufferPointer());
    errors->Release();
  }
  std::vector<std::uint32_t> words;
  if (SUCCEEDED(hr) && code) {
    words.resize(code->GetBufferSize() / 4);
    std::memcpy(words.data(), code->GetBufferPointer(), words.size() * 4);
  }
  if (code) code->Release();
  return words;
}

// The message repeats all four channels, so one failing channel still shows the whole texel. With
// a tolerance of 1, an expected 128 accepts 127 to 129.
void expectRgba(const std::array<std::uint8_t, 4>& actual, const std::array<int, 4>& expected, int tolerance) {
  for (int c = 0; c < 4; ++c)
    EXPECT_NEAR(actual[c], expected[c], tolerance) << "channel " << c << " of (" << int(actual[0]) << ", " << int(actual[1])
                                                   << ", " << int(actual[2]) << ", " << int(actual[3]) << ")";
}

// Asks the device for its own class through a private interface id, which also proves that the
// layer made it. The reference returned is valid only while the caller keeps the device.
GlDevice& glDeviceOf(ID3D11Device* device) {
  D3D11Device* ours = nullptr;
  EXPECT_EQ(device->QueryInterface(IID_HalvaneD3D11Device, reinterpret_cast<void**>(&ours)), S_OK);
  ours->Release();  // the caller holds the device
  return ours->gl();
}

// A failed ASSERT leaves SetUp early with the members empty; googletest then skips the test body
// but still runs TearDown.
void D3D11Test::SetUp() {
  const D3D_FEATURE_LEVEL level = D3D_FEATURE_LEVEL_11_0;
  ID3D11Device* d = nullptr;
  ID3D11DeviceContext* c = nullptr;
  // A debug device: the driver's complaints show in the test's output.
  ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, D3D11_CREATE_DEVICE_DEBUG, &level, 1,
                              D3D11_SDK_VERSION, &d, nullptr, &c),
            S_OK);
  // The create call returns one reference to each object and adopt takes it over, so d and c are
  // not released here.
  device = Ref<ID3D11Device>::adopt(d);
  context = Ref<ID3D11DeviceContext>::adopt(c);
  // Must come after device is set, since vertexShader creates the shader on it.
  fullScreenVertex = vertexShader(kFullScreenVertexHlsl);
}

// Drops the shader and context before the device they came from. Members of a derived fixture are
// destroyed only after this, so they may still hold device objects here.
void D3D11Test::TearDown() {
  fullScreenVertex = nullptr;
  context = nullptr;
  device = nullptr;
}

// Shared path of the shader helpers: compile, create, wrap. The create callable hides which device
// method is used. After a failed compile it is still called, with a size of 0.
template <class Interface, class Create>
static Ref<Interface> makeShader(const std::string& source, const char* entry, Stage stage, Create create) {
  const auto words = compileHlsl(source, entry, stage);
  Interface* shader = nullptr;
  EXPECT_EQ(create(words.data(), words.size() * 4, &shader), S_OK);
  return Ref<Interface>::adopt(shader);
}

Ref<ID3D11VertexShader> D3D11Test::vertexShader(const std::string& source, const char* entry) {
  return makeShader<ID3D11VertexShader>(source, entry, Stage::Vertex, [&](const void* c, SIZE_T n, ID3D11VertexShader** s) {
    return device->CreateVertexShader(c, n, nullptr, s);
  });
}

Ref<ID3D11PixelShader> D3D11Test::pixelShader(const std::string& source, const char* entry) {
  return makeShader<ID3D11PixelShader>(source, entry, Stage::Pixel, [&](const void* c, SIZE_T n, ID3D11PixelShader** s) {
    return device->CreatePixelShader(c, n, nullptr, s);
  });
}

Ref<ID3D11GeometryShader> D3D11Test::geometryShader(const std::string& source, const char* entry) {
  return makeShader<ID3D11GeometryShader>(source, entry, Stage::Geometry,
                                          [&](const void* c, SIZE_T n, ID3D11GeometryShader** s) {
                                            return device->CreateGeometryShader(c, n, nullptr, s);
                                          });
}

// Compiles the source just for its input signature, which CreateInputLayout matches against the
// elements by semantic. The entry point has to be called main.
Ref<ID3D11InputLayout> D3D11Test::layout(const std::string& vsSource,
                                        std::initializer_list<D3D11_INPUT_ELEMENT_DESC> elements) {
  const auto bytecode = compileHlsl(vsSource, "main", Stage::Vertex);
  ID3D11InputLayout* made = nullptr;
  EXPECT_EQ(device->CreateInputLayout(elements.begin(), static_cast<UINT>(elements.size()), bytecode.data(),
                                      bytecode.size() * 4, &made),
            S_OK);
  return Ref<ID3D11InputLayout>::adopt(made);
}

void D3D11Test::bindVertices(UINT slot, ID3D11Buffer* vertices, UINT stride) {
  const UINT offset = 0;
  context->IASetVertexBuffers(slot, 1, &vertices, &stride, &offset);
}

// Only dynamic buffers get CPU write access, which Map needs. The default immutable usage requires
// data, because its contents cannot be set later; null data suits a dynamic buffer, as in
// constants.
Ref<ID3D11Buffer> D3D11Test::buffer(UINT bindFlags, const void* data, UINT bytes, D3D11_USAGE usage) {
  D3D11_BUFFER_DESC desc{bytes, usage, bindFlags, usage == D3D11_USAGE_DYNAMIC ? UINT{D3D11_CPU_ACCESS_WRITE} : 0u, 0, 0};
  const D3D11_SUBRESOURCE_DATA init{data, 0, 0};
  ID3D11Buffer* b = nullptr;
  EXPECT_EQ(device->CreateBuffer(&desc, data ? &init : nullptr, &b), S_OK);
  return Ref<ID3D11Buffer>::adopt(b);
}

// Bound both as target and as shader resource, so one pass can draw into it and a later one can
// sample it. The views take their format from the texture, so it has to be a typed one.
RenderTarget D3D11Test::target(DXGI_FORMAT format, UINT width, UINT height) {
  D3D11_TEXTURE2D_DESC desc{width, height, 1, 1, format, {1, 0}, D3D11_USAGE_DEFAULT,
                            D3D11_BIND_RENDER_TARGET | D3D11_BIND_SHADER_RESOURCE, 0, 0};
  RenderTarget t;
  ID3D11Texture2D* texture = nullptr;
  EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, &texture), S_OK);
  t.texture = Ref<ID3D11Texture2D>::adopt(texture);
  ID3D11RenderTargetView* view = nullptr;
  EXPECT_EQ(device->CreateRenderTargetView(texture, nullptr, &view), S_OK);
  t.view = Ref<ID3D11RenderTargetView>::adopt(view);
  ID3D11ShaderResourceView* shaderView = nullptr;
  EXPECT_EQ(device->CreateShaderResourceView(texture, nullptr, &shaderView), S_OK);
  t.shaderView = Ref<ID3D11ShaderResourceView>::adopt(shaderView);
  return t;
}

// One address mode serves all three axes. The anisotropy of 8 matters only to anisotropic filters,
// and the border colour only to border addressing.
Ref<ID3D11SamplerState> D3D11Test::sampler(D3D11_FILTER filter, D3D11_TEXTURE_ADDRESS_MODE address, std::array<float, 4> border) {
  D3D11_SAMPLER_DESC desc{filter, address, address, address, 0, 8, D3D11_COMPARISON_NEVER,
                          {border[0], border[1], border[2], border[3]}, -1e-37f, 1e37f};
  ID3D11SamplerState* s = nullptr;
  EXPECT_EQ(device->CreateSamplerState(&desc, &s), S_OK);
  return Ref<ID3D11SamplerState>::adopt(s);
}

// A null view sets zero colour targets, which gives a depth-only pass. The viewport comes from
// width and height and not from the view, so pass them for any target that is not 64x64.
void D3D11Test::bindTarget(ID3D11RenderTargetView* view, ID3D11DepthStencilView* depth, UINT width, UINT height) {
  context->OMSetRenderTargets(view ? 1 : 0, &view, depth);
  const D3D11_VIEWPORT viewport{0, 0, static_cast<float>(width), static_cast<float>(height), 0, 1};
  context->RSSetViewports(1, &viewport);
}

// No input layout is needed, because the vertex shader works from SV_VertexID alone. Other stages
// are left as they are: a geometry shader bound earlier still takes part in this draw.
void D3D11Test::drawFullScreen(ID3D11PixelShader* pixel, UINT vertexCount) {
  context->IASetInputLayout(nullptr);
  context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
  context->VSSetShader(fullScreenVertex.get(), nullptr, 0);
  context->PSSetShader(pixel, nullptr, 0);
  context->Draw(vertexCount, 0);
}

// Copies the whole resource to a staging twin and maps one subresource of it. Rows keep the mapped
// pitch, so step through them with rowPitch. Anything but a 2D or 3D texture gives an empty
// result, and rowPitch is then left unwritten.
std::vector<std::uint8_t> D3D11Test::readBack(ID3D11Resource* resource, UINT subresource, UINT* rowPitch) {
  D3D11_RESOURCE_DIMENSION type{};
  resource->GetType(&type);
  Ref<ID3D11Resource> staging;
  UINT slices = 1;
  if (type == D3D11_RESOURCE_DIMENSION_TEXTURE2D) {
    D3D11_TEXTURE2D_DESC desc{};
    static_cast<ID3D11Texture2D*>(resource)->GetDesc(&desc);
    desc.Usage = D3D11_USAGE_STAGING;
    // Staging resources may not have bind flags. Size, format and mip count stay as in the source,
    // since CopyResource needs them to match.
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    desc.MiscFlags = 0;
    ID3D11Texture2D* t = nullptr;
    EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, &t), S_OK);
    staging = Ref<ID3D11Resource>::adopt(t);
  } else if (type == D3D11_RESOURCE_DIMENSION_TEXTURE3D) {
    D3D11_TEXTURE3D_DESC desc{};
    static_cast<ID3D11Texture3D*>(resource)->GetDesc(&desc);
    desc.Usage = D3D11_USAGE_STAGING;
    desc.BindFlags = 0;
    desc.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    ID3D11Texture3D* t = nullptr;
    EXPECT_EQ(device->CreateTexture3D(&desc, nullptr, &t), S_OK);
    staging = Ref<ID3D11Resource>::adopt(t);
    // A 3D texture has no array, so the subresource is the mip level, and depth halves with each
    // one: depth 8 at level 2 has 2 slices.
    slices = std::max(1u, desc.Depth >> subresource);
  }
  if (!staging) return {};
  context->CopyResource(staging.get(), resource);
  D3D11_MAPPED_SUBRESOURCE mapped{};
  EXPECT_EQ(context->Map(staging.get(), subresource, D3D11_MAP_READ, 0, &mapped), S_OK);
  if (!mapped.pData) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(mapped.pData);
  // DepthPitch is the size of one slice, which for a 2D texture is the whole subresource.
  std::vector<std::uint8_t> result(bytes, bytes + std::size_t{mapped.DepthPitch} * slices);
  if (rowPitch) *rowPitch = mapped.RowPitch;
  context->Unmap(staging.get(), subresource);
  return result;
}

std::array<std::uint8_t, 4> D3D11Test::rgba8At(ID3D11Texture2D* texture, UINT x, UINT y) {
  UINT pitch = 0;
  const auto bytes = readBack(texture, 0, &pitch);
  std::array<std::uint8_t, 4> texel{};
  // With a pitch of 256, texel (3, 2) starts at 2 * 256 + 3 * 4 = 524. If the data ends before the
  // texel does, the result stays all zero.
  if (bytes.size() >= std::size_t{y} * pitch + x * 4 + 4) std::memcpy(texel.data(), &bytes[y * pitch + x * 4], 4);
  return texel;
}

std::array<float, 4> D3D11Test::rgba32fAt(ID3D11Texture2D* texture, UINT x, UINT y) {
  UINT pitch = 0;
  const auto bytes = readBack(texture, 0, &pitch);
  std::array<float, 4> texel{};
  if (bytes.size() >= std::size_t{y} * pitch + x * 16 + 16) std::memcpy(texel.data(), &bytes[y * pitch + x * 16], 16);
  return texel;
}

// Slices are the outer loop and mips the inner one, which is D3D11's subresource order. The data
// must follow it: a 4x4 RGBA8 slice with 3 mips takes 64 + 16 + 4 = 84 bytes.
Ref<ID3D11ShaderResourceView> D3D11Test::texture2D(DXGI_FORMAT format, UINT width, UINT height, UINT mips, UINT arraySize,
                                                   const void* data, UINT bytesPerElement, bool blocks, UINT misc) {
  std::vector<D3D11_SUBRESOURCE_DATA> init;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (UINT slice = 0; slice < arraySize; ++slice) {
    for (UINT level = 0; level < mips; ++level) {
      const UINT w = std::max(1u, width >> level), h = std::max(1u, height >> level);
      // Block formats round up to whole 4x4 blocks: a width of 5 takes 2 blocks, and a 1x1 mip
      // still takes one.
      const UINT pitch = blocks ? std::max(1u, (w + 3) / 4) * bytesPerElement : w * bytesPerElement;
      const UINT rows = blocks ? std::max(1u, (h + 3) / 4) : h;
      init.push_back({bytes, pitch, pitch * rows});
      bytes += pitch * rows;
    }
  }
  D3D11_TEXTURE2D_DESC desc{width, height, mips, arraySize, format, {1, 0}, D3D11_USAGE_IMMUTABLE,
                            D3D11_BIND_SHADER_RESOURCE, 0, misc};
  ID3D11Texture2D* texture = nullptr;
  EXPECT_EQ(device->CreateTexture2D(&desc, init.data(), &texture), S_OK);
  ID3D11ShaderResourceView* view = nullptr;
  if (texture) {
    EXPECT_EQ(device->CreateShaderResourceView(texture, nullptr, &view), S_OK);
    // The view keeps the texture alive, so the local reference can go.
    texture->Release();
  }
  return Ref<ID3D11ShaderResourceView>::adopt(view);
}

D3D11Test::DepthTarget D3D11Test::depthTarget() {
  D3D11_TEXTURE2D_DESC desc{kSize, kSize, 1, 1, DXGI_FORMAT_R24G8_TYPELESS, {1, 0}, D3D11_USAGE_DEFAULT,
                            D3D11_BIND_DEPTH_STENCIL | D3D11_BIND_SHADER_RESOURCE, 0, 0};
  DepthTarget t;
  ID3D11Texture2D* texture = nullptr;
  EXPECT_EQ(device->CreateTexture2D(&desc, nullptr, &texture), S_OK);
  t.texture = Ref<ID3D11Texture2D>::adopt(texture);
  // A typeless resource has no format a view could inherit, so the depth view has to name one.
  D3D11_DEPTH_STENCIL_VIEW_DESC view{};
  view.Format = DXGI_FORMAT_D24_UNORM_S8_UINT;
  view.ViewDimension = D3D11_DSV_DIMENSION_TEXTURE2D;
  ID3D11DepthStencilView* dsv = nullptr;
  EXPECT_EQ(device->CreateDepthStencilView(texture, &view, &dsv), S_OK);
  t.view = Ref<ID3D11DepthStencilView>::adopt(dsv);
  return t;
}

// Constant buffer sizes must be multiples of 16, so 20 bytes become 32 and 16 stay 16.
Ref<ID3D11Buffer> D3D11Test::constants(UINT bytes) {
  return buffer(D3D11_BIND_CONSTANT_BUFFER, nullptr, (bytes + 15) / 16 * 16, D3D11_USAGE_DYNAMIC);
}

// Discarding leaves the old contents undefined, so each call must write all the bytes the shader
// will read. The buffer must be dynamic and hold at least that many bytes.
void D3D11Test::write(ID3D11Buffer* b, const void* data, UINT bytes) {
  D3D11_MAPPED_SUBRESOURCE mapped{};
  ASSERT_EQ(context->Map(b, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped), S_OK);
  std::memcpy(mapped.pData, data, bytes);
  context->Unmap(b, 0);
}
