#include "engine/Screen.h"

#include "engine/Log.h"
#include "platform/Com.h"
#include "platform/Dxgi.h"
#include "platform/Win32Window.h"

Screen* currentScreen = nullptr;

namespace {

// Stands in for the swap chain while there is no device: presenting does nothing.
class WindowOnlySwapChain final : public RefCounted<IDXGISwapChain> {
public:
  explicit WindowOnlySwapChain(const DXGI_SWAP_CHAIN_DESC& desc) : desc_(desc) {}

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_IDXGIObject && riid != IID_IDXGISwapChain) return E_NOINTERFACE;
    AddRef();
    *object = static_cast<IDXGISwapChain*>(this);
    return S_OK;
  }
  HRESULT GetParent(REFIID, void** parent) override {
    if (parent) *parent = nullptr;
    return E_NOINTERFACE;
  }
  HRESULT Present(UINT, UINT) override { return S_OK; }
  HRESULT GetBuffer(UINT, REFIID, void** surface) override {
    if (surface) *surface = nullptr;
    return E_NOTIMPL;
  }
  HRESULT GetDesc(DXGI_SWAP_CHAIN_DESC* desc) override {
    if (!desc) return E_POINTER;
    *desc = desc_;
    return S_OK;
  }

private:
  DXGI_SWAP_CHAIN_DESC desc_;
};

}  // namespace

Screen::Screen(const AppSettings& newSettings) {
  initialize(newSettings);
  if (currentScreen) {
    logRaw("Warning: screen already created\n");
    delete currentScreen;
  }
  currentScreen = this;
}

Screen::~Screen() {
  safeRelease(swapChain);
}

void Screen::initialize(const AppSettings& newSettings) {
  settings = newSettings;
  if (settings.colorFormat == kFormatNone) settings.colorFormat = kFormatRGBA8;
  if (settings.depthFormat == kFormatNone) settings.depthFormat = kFormatDepth24Stencil8;

  RECT rect{0, 0, settings.width, settings.height};
  AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
  window = CreateWindowExW(0, u"Halvane", u"Halvane", WS_VISIBLE | WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                           CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);

  DXGI_SWAP_CHAIN_DESC desc{};
  desc.BufferDesc.Width = static_cast<UINT>(settings.width);
  desc.BufferDesc.Height = static_cast<UINT>(settings.height);
  desc.BufferCount = 3;
  desc.OutputWindow = window;
  desc.Windowed = (settings.flags & AppFlagFullscreen) ? FALSE : TRUE;
  swapChain = new WindowOnlySwapChain(desc);
  createTargets();
}

// Without a device there is nothing to render into.
void Screen::createTargets() {}
