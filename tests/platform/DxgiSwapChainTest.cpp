// Swap chains on a window of the Win32 layer: buffer 0 is a render target the size of the
// description, Present shows it in the window.

#include "platform/SdlWindow.h"
#include "platform/Win32Messages.h"
#include "platform/Win32Window.h"
#include "tests/platform/D3D11TestDevice.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace {

// Drives swap chains from the device's own factory to a real window: create, draw into buffer 0,
// present, switch fullscreen, and refuse bad descriptions. SetUp builds the window after the base
// fixture has its device, and description() then ties a 64x48 chain to that window, so it must run
// after SetUp. factory() walks from device to adapter to factory for each creation. Results are
// checked on three sides: the returned codes, the pixels read back from the buffer, and the GL and
// SDL state underneath.
class DxgiSwapChainTest : public D3D11Test {
protected:
  void SetUp() override {
    D3D11Test::SetUp();
    // A class name can be registered once per process, and a second RegisterClassW would return 0.
    // The static keeps the first atom for every later test in the same process.
    static const ATOM registered = [] {
      WNDCLASSW windowClass{};
      windowClass.lpfnWndProc = DefWindowProcW;
      windowClass.hInstance = GetModuleHandleW(nullptr);
      windowClass.lpszClassName = u"DxgiSwapChainTest";
      return RegisterClassW(&windowClass);
    }();
    ASSERT_NE(registered, 0);
    RECT rect{0, 0, 64, 48};
    // Grows the rectangle from client to outer size, so the client area comes out at 64x48 like
    // the buffers. Left and top may turn negative, which is why the width is taken as right minus
    // left.
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    window = CreateWindowExW(0, u"DxgiSwapChainTest", u"swap chain", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                             rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    // The base teardown runs while the window still exists; the window goes last.
    D3D11Test::TearDown();
    DestroyWindow(window);
  }

  // The factory reached from the device, as swap-chain creation walks it.
  Ref<IDXGIFactory> factory() {
    IDXGIDevice* dxgiDevice = nullptr;
    EXPECT_EQ(device->QueryInterface(IID_IDXGIDevice, reinterpret_cast<void**>(&dxgiDevice)), S_OK);
    IDXGIAdapter* adapter = nullptr;
    EXPECT_EQ(dxgiDevice->GetParent(IID_IDXGIAdapter, reinterpret_cast<void**>(&adapter)), S_OK);
    IDXGIFactory* f = nullptr;
    EXPECT_EQ(adapter->GetParent(IID_IDXGIFactory, reinterpret_cast<void**>(&f)), S_OK);
    // Each step handed out its own reference. These two are dropped here, while the factory's
    // passes to the Ref, which in the tests lives until the end of the creating statement.
    adapter->Release();
    dxgiDevice->Release();
    return Ref<IDXGIFactory>::adopt(f);
  }

  DXGI_SWAP_CHAIN_DESC description() const {
    DXGI_SWAP_CHAIN_DESC desc{};
    desc.BufferDesc = {64, 48, {0, 1}, DXGI_FORMAT_R8G8B8A8_UNORM, DXGI_MODE_SCANLINE_ORDER_UNSPECIFIED,
                       DXGI_MODE_SCALING_UNSPECIFIED};
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 3;
    desc.OutputWindow = window;
    desc.Windowed = TRUE;
    desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
    return desc;
  }

  HWND window = nullptr;
};

// Renders into buffer 0, presents it twice and reads the pixels back.
TEST_F(DxgiSwapChainTest, BufferZeroIsARenderTargetThatPresents) {
  DXGI_SWAP_CHAIN_DESC desc = description();
  IDXGISwapChain* swapChain = nullptr;
  ASSERT_EQ(factory()->CreateSwapChain(device.get(), &desc, &swapChain), S_OK);
  ID3D11Texture2D* buffer = nullptr;
  ASSERT_EQ(swapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(&buffer)), S_OK);
  void* other = nullptr;
  // Three buffers are described, but under the discard effect only index 0 can be fetched.
  EXPECT_EQ(swapChain->GetBuffer(1, IID_ID3D11Texture2D, &other), DXGI_ERROR_INVALID_CALL);
  D3D11_TEXTURE2D_DESC texture{};
  buffer->GetDesc(&texture);
  EXPECT_EQ(texture.Width, 64u);
  EXPECT_EQ(texture.Height, 48u);
  EXPECT_EQ(texture.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
  EXPECT_TRUE(texture.BindFlags & D3D11_BIND_RENDER_TARGET);

  D3D11_RENDER_TARGET_VIEW_DESC rtv{};
  rtv.Format = DXGI_FORMAT_R8G8B8A8_UNORM;
  rtv.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
  ID3D11RenderTargetView* view = nullptr;
  ASSERT_EQ(device->CreateRenderTargetView(buffer, &rtv, &view), S_OK);
  // Splits the 48 rows in half: pixel centres 0.5 to 23.5 turn red, 24.5 to 47.5 blue. An
  // upside-down image would swap the two colours checked below.
  auto ps = pixelShader("float4 main(float4 p : SV_Position) : SV_Target { return p.y < 24 ? float4(1, 0, 0, 1) : float4(0, 0, 1, 1); }");
  bindTarget(view, nullptr, 64, 48);
  // Covers presenting at once and on the next vertical blank. The target is bound once before the
  // loop, so the second draw follows a Present without a new binding.
  for (UINT sync : {0u, 1u}) {
    drawFullScreen(ps.get());
    EXPECT_EQ(swapChain->Present(sync, 0), S_OK);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  // Rendering goes on into textures after presenting.
  expectRgba(rgba8At(buffer, 10, 5), {255, 0, 0, 255});
  expectRgba(rgba8At(buffer, 10, 40), {0, 0, 255, 255});
  // Sync intervals run from 0 to 4, so 5 is out of range.
  EXPECT_EQ(swapChain->Present(5, 0), DXGI_ERROR_INVALID_CALL);
  view->Release();
  buffer->Release();
  swapChain->Release();
}

TEST_F(DxgiSwapChainTest, FullscreenIsEnteredAndLeftAtTheBufferSize) {
  DXGI_SWAP_CHAIN_DESC desc = description();
  IDXGISwapChain* created = nullptr;
  ASSERT_EQ(factory()->CreateSwapChain(device.get(), &desc, &created), S_OK);
  const auto swapChain = Ref<IDXGISwapChain>::adopt(created);
  // Stands for an output; never looked into.
  IDXGIOutput* const someOutput = reinterpret_cast<IDXGIOutput*>(&desc);
  // Both results start at the opposite of what is expected, so a call that returned S_OK without
  // writing them would be noticed.
  BOOL fullscreen = TRUE;
  IDXGIOutput* output = someOutput;
  EXPECT_EQ(swapChain->GetFullscreenState(&fullscreen, &output), S_OK);
  EXPECT_FALSE(fullscreen);
  EXPECT_EQ(output, nullptr);

  ASSERT_EQ(swapChain->SetFullscreenState(TRUE, nullptr), S_OK);
  EXPECT_EQ(swapChain->GetFullscreenState(&fullscreen, nullptr), S_OK);
  EXPECT_TRUE(fullscreen);
  DXGI_SWAP_CHAIN_DESC now{};
  EXPECT_EQ(swapChain->GetDesc(&now), S_OK);
  EXPECT_FALSE(now.Windowed);
  // Asks SDL itself, so a chain that merely remembered the flag would fail. SDL's desktop
  // fullscreen mode includes this bit too, so either mode passes.
  EXPECT_NE(SDL_GetWindowFlags(sdlWindowOf(window)) & SDL_WINDOW_FULLSCREEN, 0u);

  EXPECT_EQ(swapChain->SetFullscreenState(FALSE, nullptr), S_OK);
  EXPECT_EQ(swapChain->GetFullscreenState(&fullscreen, nullptr), S_OK);
  EXPECT_FALSE(fullscreen);
  EXPECT_EQ(SDL_GetWindowFlags(sdlWindowOf(window)) & SDL_WINDOW_FULLSCREEN, 0u);
  // A non-null output must be refused by its pointer alone: it points at desc, and a call through
  // it would take the description's first bytes for a vtable.
  EXPECT_EQ(swapChain->SetFullscreenState(TRUE, someOutput), DXGI_ERROR_INVALID_CALL) << "no outputs of its own";
}

TEST_F(DxgiSwapChainTest, DescriptionsItCannotHonourFail) {
  struct Case {
    const char* what;
    void (*change)(DXGI_SWAP_CHAIN_DESC&);
  };
  // Each entry spoils one field of an otherwise valid description. The lambdas capture nothing, so
  // they convert to plain function pointers.
  const Case cases[] = {
      {"no window", [](DXGI_SWAP_CHAIN_DESC& d) { d.OutputWindow = nullptr; }},
      {"depth format", [](DXGI_SWAP_CHAIN_DESC& d) { d.BufferDesc.Format = DXGI_FORMAT_D24_UNORM_S8_UINT; }},
      {"no buffers", [](DXGI_SWAP_CHAIN_DESC& d) { d.BufferCount = 0; }},
  };
  for (const Case& c : cases) {
    DXGI_SWAP_CHAIN_DESC desc = description();
    c.change(desc);
    // Starts non-null, so the null check below proves that the failing call cleared the pointer.
    IDXGISwapChain* swapChain = reinterpret_cast<IDXGISwapChain*>(1);
    EXPECT_EQ(factory()->CreateSwapChain(device.get(), &desc, &swapChain), DXGI_ERROR_INVALID_CALL) << c.what;
    EXPECT_EQ(swapChain, nullptr) << c.what;
  }
}

}  // namespace
