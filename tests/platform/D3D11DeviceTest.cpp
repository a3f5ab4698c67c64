// Device creation, the DXGI parent chain, clears and the vertex-id full-screen strip.

#include "platform/D3D11Texture.h"
#include "platform/Dxgi.h"
#include "platform/GlTexture.h"
#include "tests/platform/D3D11TestDevice.h"

#include <epoxy/gl.h>

#include <string>

namespace {

// Only one level is offered, so the achieved level can be nothing but 11_0. The rest checks that
// device and context lead back to each other by pointer identity: the context fetched from the
// device is the one creation returned, and the device fetched from that context is the original.
TEST(D3D11CreateDeviceTest, HardwareDeviceAtLevel11WithItsImmediateContext) {
  const D3D_FEATURE_LEVEL levels[] = {D3D_FEATURE_LEVEL_11_0};
  ID3D11Device* device = nullptr;
  ID3D11DeviceContext* context = nullptr;
  D3D_FEATURE_LEVEL achieved{};
  ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, levels, 1, D3D11_SDK_VERSION, &device,
                              &achieved, &context),
            S_OK);
  EXPECT_EQ(achieved, D3D_FEATURE_LEVEL_11_0);
  EXPECT_EQ(device->GetFeatureLevel(), D3D_FEATURE_LEVEL_11_0);
  ID3D11DeviceContext* again = nullptr;
  device->GetImmediateContext(&again);
  EXPECT_EQ(again, context);
  // GetImmediateContext and GetDevice each hand out a new reference. Both are given back at once,
  // or the final count below could not reach zero.
  again->Release();
  ID3D11Device* parent = nullptr;
  context->GetDevice(&parent);
  EXPECT_EQ(parent, device);
  parent->Release();
  // The context shares the device's count: releasing both in either order ends them.
  device->Release();
  // The device's release leaves the reference that creation handed out through the context
  // pointer, so this one is the last and has to return 0.
  EXPECT_EQ(context->Release(), 0u);
}

// Each call changes one argument of an otherwise acceptable request, which ties the error code to
// that argument: a list holding only level 11_1, SDK version 6, and the WARP driver type. The
// shared device pointer must still be null after all three.
TEST(D3D11CreateDeviceTest, RejectsWhatItCannotOffer) {
  ID3D11Device* device = nullptr;
  const D3D_FEATURE_LEVEL only111[] = {D3D_FEATURE_LEVEL_11_1};
  EXPECT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, only111, 1, D3D11_SDK_VERSION, &device, nullptr,
                              nullptr),
            E_INVALIDARG);
  EXPECT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, 6, &device, nullptr, nullptr),
            E_INVALIDARG);
  EXPECT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_WARP, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, &device, nullptr,
                              nullptr),
            DXGI_ERROR_UNSUPPORTED);
  EXPECT_EQ(device, nullptr);
}

TEST(D3D11CreateDeviceTest, FactoryIsReachedThroughDxgiDeviceAndAdapter) {
  ID3D11Device* device = nullptr;
  ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, &device, nullptr,
                              nullptr),
            S_OK);
  // Each step goes through the interface found before it: QueryInterface on the device, GetParent
  // to the adapter, then GetParent to the factory. ASSERT is used because the next step
  // dereferences the result.
  IDXGIDevice* dxgiDevice = nullptr;
  ASSERT_EQ(device->QueryInterface(IID_IDXGIDevice, reinterpret_cast<void**>(&dxgiDevice)), S_OK);
  IDXGIAdapter* adapter = nullptr;
  ASSERT_EQ(dxgiDevice->GetParent(IID_IDXGIAdapter, reinterpret_cast<void**>(&adapter)), S_OK);
  IDXGIFactory* factory = nullptr;
  ASSERT_EQ(adapter->GetParent(IID_IDXGIFactory, reinterpret_cast<void**>(&factory)), S_OK);
  void* nothing = nullptr;
  // Asking for an interface the object does not have must fail and leave the output null. One
  // pointer serves both refusals, so a stray write by either shows in the check after them.
  EXPECT_EQ(adapter->GetParent(IID_IDXGISwapChain, &nothing), E_NOINTERFACE);
  EXPECT_EQ(device->QueryInterface(IID_ID3D11Buffer, &nothing), E_NOINTERFACE);
  EXPECT_EQ(nothing, nullptr);
  // A swap chain needs a window of the program.
  DXGI_SWAP_CHAIN_DESC desc{};
  desc.BufferDesc = {64, 64, {0, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED, DXGI_MODE_SCALING_UNSPECIFIED};
  desc.SampleDesc = {1, 0};
  desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
  desc.BufferCount = 3;
  desc.Windowed = TRUE;
  IDXGISwapChain* swapChain = nullptr;
  // OutputWindow stays null from the zeroed description while the other fields are filled in. The
  // test accepts any failure code but insists on a null result.
  EXPECT_TRUE(FAILED(factory->CreateSwapChain(device, &desc, &swapChain)));
  EXPECT_EQ(swapChain, nullptr);
  factory->Release();
  adapter->Release();
  dxgiDevice->Release();
  // A count of zero here shows that the factory, adapter and DXGI device gave back whatever they
  // held on the device, and that the failed swap chain kept nothing.
  EXPECT_EQ(device->Release(), 0u);
}

using D3D11ClearTest = D3D11Test;

TEST_F(D3D11ClearTest, ClearIgnoresWriteMaskAndReadsBackExactly) {
  RenderTarget t = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  D3D11_BLEND_DESC blend{};
  blend.RenderTarget[0].RenderTargetWriteMask = 0;  // writes nothing when drawing
  ID3D11BlendState* state = nullptr;
  ASSERT_EQ(device->CreateBlendState(&blend, &state), S_OK);
  context->OMSetBlendState(state, nullptr, D3D11_DEFAULT_SAMPLE_MASK);
  bindTarget(t.view.get());
  const float color[4] = {1.0f, 0.5f, 0.25f, 0.0f};
  // The values are scaled to 8 bits and rounded: 0.5 * 255 = 127.5 gives 128 and 0.25 * 255 =
  // 63.75 gives 64. The zero mask is bound at this point, so a clear that honoured it would write
  // none of them.
  context->ClearRenderTargetView(t.view.get(), color);
  expectRgba(rgba8At(t.texture.get(), 10, 20), {255, 128, 64, 0});
  // Drops the test's own reference only; the context holds another while the state is bound.
  state->Release();
}

TEST_F(D3D11ClearTest, VertexIdStripCoversTheTargetWithRowZeroAtTheTop) {
  RenderTarget t = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  bindTarget(t.view.get());
  auto ps = pixelShader(R"(
float4 main(float4 pos : SV_Position, float2 uv : TEXCOORD0) : SV_Target { return float4(uv, pos.x / 64, 1); })");
  drawFullScreen(ps.get());
  // Pixel (x, y) has uv ((x + 0.5) / 64, (y + 0.5) / 64): v grows downwards from row 0.
  expectRgba(rgba8At(t.texture.get(), 0, 0), {2, 2, 2, 255}, 2);
  // 63.5 / 64 * 255 is 253 and 0.5 / 64 * 255 is about 2. Blue follows red because SV_Position.x
  // is also taken at the pixel centre.
  expectRgba(rgba8At(t.texture.get(), 63, 0), {253, 2, 253, 255}, 2);
  expectRgba(rgba8At(t.texture.get(), 0, 63), {2, 253, 2, 255}, 2);
}


using D3D11MemoryTest = D3D11Test;

// A resource the driver cannot hold is the creating call's failure, and the device goes on.
TEST_F(D3D11MemoryTest, AResourceTheDriverCannotHoldIsOutOfMemory) {
  D3D11_TEXTURE2D_DESC huge{};
  // Width, height and array size sit at the Direct3D 11 limits without passing them, so the
  // description is valid and the refusal has to come from memory.
  huge.Width = 16384;
  huge.Height = 16384;
  huge.MipLevels = 1;
  huge.ArraySize = 2048;  // 8 TiB of texels
  huge.Format = DXGI_FORMAT_R32G32B32A32_FLOAT;
  huge.SampleDesc = {1, 0};
  huge.Usage = D3D11_USAGE_DEFAULT;
  huge.BindFlags = D3D11_BIND_SHADER_RESOURCE;
  // Starts as a non-null pointer that must never be dereferenced, so the null check below proves
  // that the failing call cleared its output.
  ID3D11Texture2D* texture = reinterpret_cast<ID3D11Texture2D*>(&huge);
  testing::internal::CaptureStderr();
  EXPECT_EQ(device->CreateTexture2D(&huge, nullptr, &texture), E_OUTOFMEMORY);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(texture, nullptr);
  EXPECT_NE(log.find("D3D11: CreateTexture: out of memory"), std::string::npos) << log;

  // A small target created, cleared and read back after the failure shows that the device still
  // works.
  RenderTarget after = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  const FLOAT green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  context->ClearRenderTargetView(after.view.get(), green);
  expectRgba(rgba8At(after.texture.get(), 3, 3), {0, 255, 0, 255});
}

using D3D11DebugTest = D3D11Test;

// The fixture's device is a debug device: a GL mistake reaches the layer's log as the driver
// reports it, and named objects carry their names down to the GL objects.
TEST_F(D3D11DebugTest, DriverMessagesReachTheLogAndNamesLabelTheGlObjects) {
  GLint flags = 0;
  glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
  EXPECT_NE(flags & GL_CONTEXT_FLAG_DEBUG_BIT, 0);
  testing::internal::CaptureStderr();
  // The capture surrounds just this call. The driver's message has to be written before the
  // capture ends, so a report delivered later would fail the test.
  glBindBuffer(GL_ARRAY_BUFFER, 0x7FFFFFFF);  // a name the GL never gave
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("D3D11: driver error: "), std::string::npos) << log;

  RenderTarget named = target(DXGI_FORMAT_R8G8B8A8_UNORM);
  const std::string name = "data//textures//named.dds";
  // The size is that of the 25 characters without a terminating zero. Both the GL label and the
  // stored data are compared by length for the same reason.
  ASSERT_EQ(named.texture->SetPrivateData(WKPDID_D3DDebugObjectName, static_cast<UINT>(name.size()), name.data()),
            S_OK);
  char label[64] = {};
  GLsizei length = 0;
  glGetObjectLabel(GL_TEXTURE, glTextureOf(named.texture.get())->name(), sizeof label, &length, label);
  EXPECT_EQ(std::string(label, static_cast<std::size_t>(length)), name);
  // Passed in as the buffer's capacity and returned as the number of bytes stored.
  UINT size = sizeof label;
  char stored[64] = {};
  ASSERT_EQ(named.texture->GetPrivateData(WKPDID_D3DDebugObjectName, &size, stored), S_OK);
  EXPECT_EQ(std::string(stored, size), name);
  // Four bytes cannot hold the 25-byte name, so the call fails and reports the size it needs.
  size = 4;
  EXPECT_EQ(named.texture->GetPrivateData(WKPDID_D3DDebugObjectName, &size, stored), DXGI_ERROR_MORE_DATA);
  EXPECT_EQ(size, name.size());
}

TEST(D3D11CreateDeviceTest, APlainDeviceKeepsTheDriverQuiet) {
  ID3D11Device* device = nullptr;
  ASSERT_EQ(D3D11CreateDevice(nullptr, D3D_DRIVER_TYPE_HARDWARE, nullptr, 0, nullptr, 0, D3D11_SDK_VERSION, &device,
                              nullptr, nullptr),
            S_OK);
  // Flags 0 at creation must give a context without the debug bit, the opposite of the fixture's
  // device.
  GLint flags = 0;
  glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
  EXPECT_EQ(flags & GL_CONTEXT_FLAG_DEBUG_BIT, 0);
  testing::internal::CaptureStderr();
  glBindBuffer(GL_ARRAY_BUFFER, 0x7FFFFFFF);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The GL's own error flag is still set after the bad bind: a plain device neither logs the
  // mistake nor consumes it.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
  // Released last because the GL calls above need the device's context to be current.
  device->Release();
}

}  // namespace
