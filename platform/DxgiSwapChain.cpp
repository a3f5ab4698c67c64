/*
 * Implements a swap chain as one device texture that is copied to an SDL window on each Present.
 * create checks the description, fills in missing sizes and makes the texture; GetBuffer hands it
 * out for drawing, and Present blits it through a framebuffer cached by GlDevice and swaps the
 * window. desc_ ties these together: it gives the blit its source size, and its Windowed field
 * changes along with fullscreen_. Present leaves the GL context current on the output window, and
 * the destructor moves it back to the hidden one.
 */
#include "platform/DxgiSwapChain.h"

#include "platform/D3D11Device.h"
#include "platform/D3D11Texture.h"
#include "platform/DxgiDevice.h"
#include "platform/GlLog.h"
#include "platform/SdlWindow.h"

#include <SDL.h>

namespace {

constexpr UINT kPresentTest = 0x1;

// Accepts the 8-bit RGBA and BGRA formats with their sRGB forms, 10-bit colour and half float;
// create rejects anything else before it makes a texture.
bool presentable(DXGI_FORMAT format) {
  switch (format) {
    case DXGI_FORMAT_R8G8B8A8_UNORM: case DXGI_FORMAT_R8G8B8A8_UNORM_SRGB: case DXGI_FORMAT_B8G8R8A8_UNORM:
    case DXGI_FORMAT_B8G8R8A8_UNORM_SRGB: case DXGI_FORMAT_R10G10B10A2_UNORM: case DXGI_FORMAT_R16G16B16A16_FLOAT:
      return true;
    default:
      return false;
  }
}

// Lets create log the reason and return the error in one statement, as the caller sees the same
// code for each rejected description.
HRESULT fail(const char* problem) {
  glLayerLog("CreateSwapChain: %s", problem);
  return DXGI_ERROR_INVALID_CALL;
}

}  // namespace

HRESULT DxgiSwapChain::create(D3D11Device& device, const DXGI_SWAP_CHAIN_DESC& desc, IDXGISwapChain** swapChain) {
  SDL_Window* window = desc.OutputWindow ? sdlWindowOf(desc.OutputWindow) : nullptr;
  if (!window) return fail("the output window is not a window of this program");
  if (!presentable(desc.BufferDesc.Format)) return fail("the buffer format cannot be presented");
  if (desc.BufferCount < 1 || desc.BufferCount > 16) return fail("buffer count outside 1-16");
  if (desc.SampleDesc.Count != 1 || desc.SampleDesc.Quality != 0) return fail("multisampled swap chains are not supported");
  if (desc.SwapEffect > DXGI_SWAP_EFFECT_SEQUENTIAL) return fail("unknown swap effect");

  // The sizes are filled in on a copy, so the caller's description stays as it was; GetDesc later
  // returns the completed one.
  DXGI_SWAP_CHAIN_DESC d = desc;
  if (d.BufferDesc.Width == 0 || d.BufferDesc.Height == 0) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    // Each side is filled in on its own: 0x720 in a 1280x800 window becomes 1280x720. The minimum
    // of 1 keeps the texture from having an empty side.
    if (d.BufferDesc.Width == 0) d.BufferDesc.Width = static_cast<UINT>(std::max(w, 1));
    if (d.BufferDesc.Height == 0) d.BufferDesc.Height = static_cast<UINT>(std::max(h, 1));
  }
  D3D11_TEXTURE2D_DESC texture{};
  texture.Width = d.BufferDesc.Width;
  texture.Height = d.BufferDesc.Height;
  texture.MipLevels = 1;
  texture.ArraySize = 1;
  texture.Format = d.BufferDesc.Format;
  texture.SampleDesc = {1, 0};
  texture.Usage = D3D11_USAGE_DEFAULT;
  texture.BindFlags = D3D11_BIND_RENDER_TARGET | ((d.BufferUsage & DXGI_USAGE_SHADER_INPUT) ? UINT{D3D11_BIND_SHADER_RESOURCE} : 0u);
  ID3D11Texture2D* backBuffer = nullptr;
  if (const HRESULT hr = device.CreateTexture2D(&texture, nullptr, &backBuffer); FAILED(hr)) return hr;

  auto* object = new DxgiSwapChain(device, d, window);
  // CreateTexture2D returned a reference that create owns; adopt takes it over without adding
  // another, so the texture goes with the swap chain.
  object->backBuffer_ = D3D11Ref<ID3D11Texture2D>::adopt(backBuffer);
  // A refused mode does not make creation fail: enterFullscreen sets Windowed back to TRUE and the
  // chain starts in the window.
  if (!d.Windowed) object->enterFullscreen();
  return d3d11Hand(object, swapChain);
}

bool DxgiSwapChain::enterFullscreen() {
  // The unknown pixel format and the refresh rate of 0 leave both to SDL; the RefreshRate in the
  // description is not used.
  SDL_DisplayMode mode{SDL_PIXELFORMAT_UNKNOWN, static_cast<int>(desc_.BufferDesc.Width),
                       static_cast<int>(desc_.BufferDesc.Height), 0, nullptr};
  if (SDL_SetWindowDisplayMode(window_, &mode) != 0 || SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN) != 0) {
    glLayerLog("Swap chain: fullscreen %ux%u failed, staying windowed: %s", desc_.BufferDesc.Width,
               desc_.BufferDesc.Height, SDL_GetError());
    desc_.Windowed = TRUE;
    return false;
  }
  fullscreen_ = true;
  desc_.Windowed = FALSE;
  return true;
}

HRESULT DxgiSwapChain::SetFullscreenState(BOOL fullscreen, IDXGIOutput* target) {
  if (target) return DXGI_ERROR_INVALID_CALL;
  // The condition groups as (fullscreen_ || enterFullscreen()), so a chain that is already
  // fullscreen succeeds without another mode change.
  if (fullscreen) return fullscreen_ || enterFullscreen() ? S_OK : DXGI_ERROR_NOT_CURRENTLY_AVAILABLE;
  // SDL is called only when there is a fullscreen mode to leave. If it refuses, both state fields
  // stay as they were.
  if (fullscreen_ && SDL_SetWindowFullscreen(window_, 0) != 0) {
    glLayerLog("Swap chain: leaving fullscreen failed: %s", SDL_GetError());
    return DXGI_ERROR_NOT_CURRENTLY_AVAILABLE;
  }
  fullscreen_ = false;
  desc_.Windowed = TRUE;
  return S_OK;
}

HRESULT DxgiSwapChain::GetFullscreenState(BOOL* fullscreen, IDXGIOutput** target) {
  if (fullscreen) *fullscreen = fullscreen_ ? TRUE : FALSE;
  if (target) *target = nullptr;
  return S_OK;
}

DxgiSwapChain::DxgiSwapChain(D3D11Device& device, const DXGI_SWAP_CHAIN_DESC& desc, SDL_Window* window)
    : device_(device), deviceRef_(&device), desc_(desc), window_(window) {}

// The body still uses device_, which is a plain reference; deviceRef_ keeps the device alive
// because members are released only after the body has run.
DxgiSwapChain::~DxgiSwapChain() {
  // Leave fullscreen before the swap chain goes.
  if (fullscreen_) SDL_SetWindowFullscreen(window_, 0);
  // Rendering goes on through the device's own window.
  device_.gl().makeCurrentOn(device_.gl().hiddenWindow());
}

HRESULT DxgiSwapChain::QueryInterface(REFIID riid, void** object) {
  if (!object) return E_POINTER;
  if (riid == IID_IUnknown || riid == IID_IDXGIObject || riid == IID_IDXGISwapChain) {
    AddRef();
    *object = static_cast<IDXGISwapChain*>(this);
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT DxgiSwapChain::GetParent(REFIID riid, void** parent) { return dxgiCreateFactory(riid, parent); }

HRESULT DxgiSwapChain::GetBuffer(UINT buffer, REFIID riid, void** surface) {
  if (!surface) return E_POINTER;
  *surface = nullptr;
  // With the discard effect only index 0 is valid. With the sequential effect and BufferCount 2,
  // indices 0 and 1 both return the same texture.
  if (buffer != 0 && desc_.SwapEffect == DXGI_SWAP_EFFECT_DISCARD) return DXGI_ERROR_INVALID_CALL;
  if (buffer >= desc_.BufferCount) return DXGI_ERROR_INVALID_CALL;
  return backBuffer_->QueryInterface(riid, surface);
}

HRESULT DxgiSwapChain::GetDesc(DXGI_SWAP_CHAIN_DESC* desc) {
  if (!desc) return E_POINTER;
  *desc = desc_;
  return S_OK;
}

HRESULT DxgiSwapChain::Present(UINT syncInterval, UINT flags) {
  if (syncInterval > 4) return DXGI_ERROR_INVALID_CALL;
  // A test call ends before any GL work, so the window and the context state are untouched.
  if (flags & kPresentTest) return S_OK;
  GlDevice& gl = device_.gl();
  if (!gl.makeCurrentOn(window_)) return DXGI_ERROR_DEVICE_REMOVED;
  // Intervals 1 to 4 all wait for one vertical sync; 3, for example, presents like 1.
  const int interval = syncInterval > 0 ? 1 : 0;
  if (interval != swapInterval_) {
    // The interval applies to the current context, hence after makeCurrentOn. swapInterval_ starts
    // at -1, so the first Present always sets it, and it is stored even on failure so that an
    // unavailable interval is not tried and logged on every frame.
    if (SDL_GL_SetSwapInterval(interval) != 0) glLayerLog("Present: swap interval %d not available", interval);
    swapInterval_ = interval;
  }
  const GlTexture* texture = glTextureOf(backBuffer_.get());
  GlFramebufferKey key;
  // Level 0 with layer -1 attaches the whole texture. The key is the same for each frame, so the
  // framebuffer is made once and then found in the cache.
  key.colors[0] = {texture->name(), 0, -1};
  const GLuint source = gl.framebuffer(key);
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(window_, &width, &height);
  const auto w = static_cast<GLint>(desc_.BufferDesc.Width);
  const auto h = static_cast<GLint>(desc_.BufferDesc.Height);
  // The buffer's first row is the top of the picture; the window's first row is its bottom.
  glDisable(GL_SCISSOR_TEST);
  // With conversion off the stored values reach the window unchanged; the rest of the layer relies
  // on it being on, so it is enabled again after the blit.
  glDisable(GL_FRAMEBUFFER_SRGB);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The destination runs from height down to 0, which turns the picture over. Equal sizes copy
  // texel for texel; a 1280x720 buffer on a 1920x1080 drawable is scaled with linear filtering.
  glBlitNamedFramebuffer(source, 0, 0, 0, w, h, 0, height, width, 0, GL_COLOR_BUFFER_BIT,
                         w == width && h == height ? GL_NEAREST : GL_LINEAR);
  glEnable(GL_FRAMEBUFFER_SRGB);
  SDL_GL_SwapWindow(window_);
  // The scissor test and the draw framebuffer were changed here directly, so what the context
  // remembers about GL state no longer holds.
  device_.context().invalidateState();
  return S_OK;
}
