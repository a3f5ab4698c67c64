/*
 * Checks a real Screen on a real device: its formats, swap chain and adapter defaults, what it
 * presents, and what is left when it goes. The ScreenDevice tests share the one screen that
 * ScreenTest opens for the suite, so what a test changes on it stays for the next. The
 * ScreenLifetime tests use no fixture; each makes and deletes its own Screen and then destroys the
 * window itself.
 */
#include "ScreenFixture.h"

#include "engine/RenderState.h"
#include "engine/VertexFormat.h"
#include "platform/SdlWindow.h"
#include "tests/support/DebugObjectName.h"

#include <SDL.h>

using ScreenDevice = ScreenTest;

TEST_F(ScreenDevice, DefaultFormatsGiveRgba8BackBufferAndDepth24Stencil8) {
  Screen* screen = currentScreen;
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->adapter.get(), currentAdapter);
  EXPECT_EQ(screen->settings.colorFormat, kFormatRGBA8);
  EXPECT_EQ(screen->settings.depthFormat, kFormatDepth24Stencil8);
  EXPECT_EQ(screen->backBuffer->resourceFormat, DXGI_FORMAT_R8G8B8A8_UNORM);
  EXPECT_EQ(screen->backBuffer->desc.flags, 0x10208u);
  EXPECT_EQ(screen->backBuffer->desc.width, kWidth);
  EXPECT_NE(screen->backBuffer->resource, nullptr);
  EXPECT_EQ(debugObjectName(screen->depthBuffer->resource.get()), "depth buffer") << "the debug device's name for it";
  EXPECT_EQ(screen->depthBuffer->desc.flags, 0x10211u);
  // The depth texture is typeless so that two views can read the same memory: the depth view as
  // D24 with stencil, the shader view as the 24 depth bits alone.
  EXPECT_EQ(screen->depthBuffer->resourceFormat, DXGI_FORMAT_R24G8_TYPELESS);
  EXPECT_EQ(screen->depthBuffer->viewFormat, DXGI_FORMAT_R24_UNORM_X8_TYPELESS);
  EXPECT_EQ(screen->depthBuffer->depthViewFormat, DXGI_FORMAT_D24_UNORM_S8_UINT);
}

TEST_F(ScreenDevice, SwapChainHasThreeBuffersAndAWindowedClientOfTheSettingsSize) {
  DXGI_SWAP_CHAIN_DESC desc{};
  ASSERT_EQ(currentScreen->swapChain->GetDesc(&desc), S_OK);
  EXPECT_EQ(desc.BufferCount, 3u);
  EXPECT_EQ(desc.BufferDesc.RefreshRate.Numerator, 0u);
  EXPECT_EQ(desc.BufferDesc.RefreshRate.Denominator, 1u);
  EXPECT_EQ(desc.BufferDesc.Width, static_cast<UINT>(kWidth));
  EXPECT_EQ(desc.BufferDesc.Format, DXGI_FORMAT_R8G8B8A8_UNORM);
  EXPECT_EQ(desc.SwapEffect, DXGI_SWAP_EFFECT_DISCARD);
  EXPECT_EQ(desc.BufferUsage, DXGI_USAGE_RENDER_TARGET_OUTPUT);
  EXPECT_TRUE(desc.Windowed);
  EXPECT_EQ(desc.Flags, 0u);
  EXPECT_EQ(desc.OutputWindow, currentScreen->window);
  int width = 0, height = 0;
  // The window is measured apart from the swap chain, whose description could have the right size
  // while the window has not.
  SDL_GetWindowSize(sdlWindowOf(currentScreen->window), &width, &height);
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);
}

// The adapter belongs to the whole suite, so the cache counts hold only while no other test in it
// asks for a sampler or another render state.
TEST_F(ScreenDevice, AdapterStartsWithTheDefaultStateAndFourDefaultFormats) {
  EXPECT_TRUE(adapter()->samplerCache.empty());
  ASSERT_EQ(adapter()->renderStateCache.size(), 1u);
  EXPECT_EQ(adapter()->renderStateCache.begin()->second.get(), adapter()->defaultRenderState);
  const UINT strides[4] = {32, 24, 12, 16};
  const std::size_t lengths[4] = {3, 2, 1, 2};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    const VertexFormat* format = adapter()->defaultFormats[i].get();
    ASSERT_NE(format, nullptr);
    EXPECT_NE(format->inputLayout, nullptr);
    EXPECT_EQ(format->strides[0], strides[i]);
    // A declaration has one entry more than the length listed here: format 0 has 3 + 1 = 4.
    EXPECT_EQ(format->declaration.size(), lengths[i] + 1);
    // The low five bits of an entry are its element kind; the higher bits are masked off before
    // comparing.
    EXPECT_EQ(format->declaration.front() & 0x1Fu, kElementPosition);
  }
  EXPECT_EQ(adapter()->defaultFormats[3]->declaration[1] & 0x1Fu, kElementColor0);
}

TEST_F(ScreenDevice, PresentsAClearedBackBuffer) {
  const FLOAT color[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  ID3D11RenderTargetView* view = currentScreen->backBuffer->renderTargetView(0);
  adapter()->immediateContext->ClearRenderTargetView(view, color);
  // Texels are packed as 0xAABBGGRR, so opaque green (0, 1, 0, 1) reads as alpha FF, blue 00,
  // green FF, red 00.
  EXPECT_EQ(readPixels(currentScreen->backBuffer.get())[0], 0xFF00FF00u);
  EXPECT_EQ(currentScreen->swapChain->Present(0, 0), S_OK);
}

TEST_F(ScreenDevice, ASecondScreenIsAProgrammingError) {
  AppSettings settings;
  settings.width = 32;
  settings.height = 32;
  // The death check runs the constructor in a child process, so the suite's own screen survives
  // it.
  EXPECT_DEATH(Screen second(settings), "a second Screen");
}

TEST(ScreenLifetime, GivenFormatsAreKeptAndDeletingTheScreenDeletesTheAdapter) {
  registerHeadlessWindowClass(windowProc);
  AppSettings settings;
  settings.width = 40;
  settings.height = 30;
  settings.colorFormat = kFormatBGRA8;
  auto screen = std::make_unique<Screen>(settings);
  EXPECT_EQ(currentScreen, screen.get());
  EXPECT_EQ(screen->settings.colorFormat, kFormatBGRA8);
  EXPECT_EQ(screen->settings.depthFormat, kFormatDepth24Stencil8);
  EXPECT_EQ(screen->backBuffer->resourceFormat, DXGI_FORMAT_B8G8R8A8_UNORM);
  EXPECT_EQ(screen->backBuffer->desc.height, 30);
  EXPECT_NE(currentAdapter, nullptr);
  // The handle is copied out first, because the screen that holds it is gone by the time the
  // window is checked.
  const HWND window = screen->window;
  screen.reset();
  EXPECT_EQ(currentScreen, nullptr);
  EXPECT_EQ(currentAdapter, nullptr);
  // Deleting the Screen leaves its window alive, so the test has to destroy it.
  EXPECT_TRUE(IsWindow(window));
  destroyHeadlessWindow(window);
}

// DXGI must not release a swap chain in fullscreen: the Screen gives the display back first,
// also when something else still holds the swap chain.
TEST(ScreenLifetime, AFullscreenScreenLeavesFullscreenBeforeItsSwapChainGoes) {
  registerHeadlessWindowClass(windowProc);
  AppSettings settings;
  settings.flags = AppFlagFullscreen;
  settings.width = 40;
  settings.height = 30;
  auto screen = std::make_unique<Screen>(settings);
  // This second reference keeps the swap chain alive after the Screen is deleted, so that its
  // state can still be asked for below.
  const D3D11Ref<IDXGISwapChain> swapChain = screen->swapChain;
  BOOL fullscreen = FALSE;
  ASSERT_EQ(swapChain->GetFullscreenState(&fullscreen, nullptr), S_OK);
  // Without this the final check would also pass for a screen that had never gone fullscreen.
  ASSERT_TRUE(fullscreen);
  const HWND window = screen->window;
  screen.reset();
  EXPECT_EQ(swapChain->GetFullscreenState(&fullscreen, nullptr), S_OK);
  EXPECT_FALSE(fullscreen);
  destroyHeadlessWindow(window);
}
