/*
 * Opens a window, creates the device through the Adapter, builds a swap chain for that window and
 * wraps its buffer in a GpuResource beside a depth buffer of the same size. The constructor runs
 * initialize, which fills in the format defaults first because the swap chain and createTargets
 * both read them. A fullscreen screen also registers itself in fullscreenScreen together with the
 * exit hook, and its destructor undoes both before the members are released.
 */
#include "engine/Screen.h"

#include "engine/Adapter.h"
#include "engine/GpuResource.h"
#include "engine/Log.h"
#include "platform/D3D11.h"
#include "platform/Win32Window.h"

Screen* currentScreen = nullptr;

namespace {

// The screen whose swap chain a fatal error has to take out of fullscreen.
Screen* fullscreenScreen = nullptr;

// Asks DXGI instead of the settings, since the user can switch modes while the program runs. No
// registered screen, no swap chain and a failed query all count as not fullscreen.
bool screenIsFullscreen() {
  BOOL fullscreen = FALSE;
  return fullscreenScreen && fullscreenScreen->swapChain &&
         SUCCEEDED(fullscreenScreen->swapChain->GetFullscreenState(&fullscreen, nullptr)) && fullscreen;
}

// Gives the display back: a swap chain must not be released while in fullscreen.
void leaveScreenFullscreen() { fullscreenScreen->swapChain->SetFullscreenState(FALSE, nullptr); }

// Through the device's DXGI device, adapter and factory, which are released again.
HRESULT createSwapChain(ID3D11Device* device, DXGI_SWAP_CHAIN_DESC& desc, IDXGISwapChain** swapChain) {
  D3D11Ref<IDXGIDevice> dxgiDevice;
  D3D11Ref<IDXGIAdapter> dxgiAdapter;
  D3D11Ref<IDXGIFactory> factory;
  // Climbing up from the device reaches the factory it came from, which is the one its swap chain
  // has to be made with. Each step runs only after a success, so hr keeps the first failure.
  HRESULT hr = device->QueryInterface(IID_IDXGIDevice, reinterpret_cast<void**>(dxgiDevice.put()));
  if (SUCCEEDED(hr)) hr = dxgiDevice->GetParent(IID_IDXGIAdapter, reinterpret_cast<void**>(dxgiAdapter.put()));
  if (SUCCEEDED(hr)) hr = dxgiAdapter->GetParent(IID_IDXGIFactory, reinterpret_cast<void**>(factory.put()));
  if (SUCCEEDED(hr)) hr = factory->CreateSwapChain(device, &desc, swapChain);
  return hr;
}

}  // namespace

Screen::Screen(const AppSettings& newSettings) {
  KX_CHECK(currentScreen == nullptr, "a second Screen while one exists");
  initialize(newSettings);
  // Set last, so currentScreen is still null while initialize runs.
  currentScreen = this;
}

Screen::~Screen() {
  if (fullscreenScreen == this) {
    if (screenIsFullscreen()) leaveScreenFullscreen();
    // The hook goes before the pointer is cleared, because leaveScreenFullscreen dereferences
    // fullscreenScreen without a test.
    kestrix::setFullscreenExitHook(nullptr, nullptr);
    fullscreenScreen = nullptr;
  }
  if (currentScreen == this) currentScreen = nullptr;
  currentAdapter = nullptr;
}

void Screen::initialize(const AppSettings& newSettings) {
  backBuffer.reset();
  depthBuffer.reset();
  swapChain = {};
  settings = withDefaultFormats(newSettings);

  RECT rect{0, 0, settings.width, settings.height};
  // The settings give the client size; this grows the rectangle by the window frame and moves left
  // and top below zero. With 8-pixel side borders a width of 1280 becomes left -8 and right 1288,
  // so the window is created 1296 wide.
  AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
  window = CreateWindowExW(0, u"Halvane", u"Halvane", WS_VISIBLE | WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);

  KX_CHECK(currentAdapter == nullptr, "a second Adapter while one exists");
  adapter = std::make_unique<Adapter>();
  currentAdapter = adapter.get();
  adapter->createDevice((settings.flags & AppFlagDeviceDebug) != 0);

  const bool fullscreen = (settings.flags & AppFlagFullscreen) != 0;
  DXGI_SWAP_CHAIN_DESC desc{};
  desc.BufferDesc.Width = static_cast<UINT>(settings.width);
  desc.BufferDesc.Height = static_cast<UINT>(settings.height);
  desc.BufferDesc.RefreshRate = {0, 1};
  DXGI_FORMAT viewFormat, depthViewFormat;
  formatToDxgi(settings.colorFormat, desc.BufferDesc.Format, viewFormat, depthViewFormat);
  desc.SampleDesc = {1, 0};
  desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
  desc.BufferCount = 3;
  desc.OutputWindow = window;
  desc.Windowed = fullscreen ? FALSE : TRUE;
  // Under this effect the back buffer's contents are undefined after a present, so a frame cannot
  // build on the one before it.
  desc.SwapEffect = DXGI_SWAP_EFFECT_DISCARD;
  desc.Flags = fullscreen ? UINT{DXGI_SWAP_CHAIN_FLAG_ALLOW_MODE_SWITCH} : 0u;
  if (FAILED(createSwapChain(adapter->device.get(), desc, swapChain.put())) || !swapChain)
    kestrix::fatalError("Failed to create dx11 swapchain");
  if (fullscreen) {
    // Set before the hook is installed, since both hook functions read it.
    fullscreenScreen = this;
    kestrix::setFullscreenExitHook(screenIsFullscreen, leaveScreenFullscreen);
  }

  createTargets();
}

AppSettings Screen::withDefaultFormats(AppSettings settings) {
  if (settings.colorFormat == kFormatNone) settings.colorFormat = kFormatRGBA8;
  if (settings.depthFormat == kFormatNone) settings.depthFormat = kFormatDepth24Stencil8;
  return settings;
}

std::vector<ScreenTargets> Screen::targetsFor(const AppSettings& settings) {
  const AppSettings filled = withDefaultFormats(settings);
  return {{filled.colorFormat, 1}, {filled.depthFormat, 1}, {kFormatRGBA8, 1}, {kFormatDepth24Stencil8, 1}};
}

// Needs the swap chain and the Adapter to exist. Both targets take their size from the settings,
// as a colour and a depth target bound together must match.
void Screen::createTargets() {
  D3D11Ref<ID3D11Texture2D> texture;
  const HRESULT hr = swapChain->GetBuffer(0, IID_ID3D11Texture2D, reinterpret_cast<void**>(texture.put()));
  KX_CHECK(SUCCEEDED(hr) && texture, "swap chain GetBuffer failed");

  GpuResourceDesc backDesc;
  backDesc.flags = kResourceTexture | kResourceUsageDefault | kResourceRenderTarget;
  backDesc.format = settings.colorFormat;
  // The swap chain already made this texture, so the resource is handed it through setResource.
  backDesc.creationFlags = kCreateWrapExisting;
  backDesc.width = settings.width;
  backDesc.height = settings.height;
  backBuffer = std::make_unique<GpuResource>(adapter.get(), backDesc);
  backBuffer->setResource(texture.get());
  backBuffer->setName("back buffer");

  if (settings.depthFormat != kFormatNone) {
    GpuResourceDesc depthDesc;
    depthDesc.flags = kResourceTexture | kResourceUsageDefault | kResourceShaderRead | kResourceDepthStencil;
    depthDesc.format = settings.depthFormat;
    depthDesc.width = settings.width;
    depthDesc.height = settings.height;
    depthBuffer = std::make_unique<GpuResource>(adapter.get(), depthDesc);
    depthBuffer->setName("depth buffer");
  }
}
