#pragma once
// The program's window, the swap chain and the two targets every frame ends in: the back
// buffer (swap-chain buffer 0) and the shared depth buffer. Owns the Adapter. One process-wide
// instance, currentScreen.

#include "engine/Adapter.h"
#include "engine/AppSettings.h"
#include "engine/GpuResource.h"
#include "engine/ScreenTargets.h"
#include "platform/D3D11Ref.h"
#include "platform/Dxgi.h"
#include "platform/WinTypes.h"

#include <memory>
#include <vector>

class Screen {
public:
  // A second Screen while one exists is a programming error: both would share, and the first
  // one's deletion would destroy, the one Adapter.
  explicit Screen(const AppSettings& settings);
  // Leaves fullscreen, then deletes the targets, then the Adapter, then releases the swap
  // chain; currentScreen and currentAdapter become null.
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Window, Adapter, swap chain and targets. Failing device or swap-chain creation is fatal.
  void initialize(const AppSettings& settings);
  void createTargets();

  // The settings with the colour and depth format defaults filled in.
  static AppSettings withDefaultFormats(AppSettings settings);
  // The targets of a screen of the settings: the back buffer (the swap chain's), the depth
  // buffer, and the window's own colour and depth surfaces that a present draws into.
  static std::vector<ScreenTargets> targetsFor(const AppSettings& settings);

  // Declared in reverse of their release: the back buffer, the depth buffer, the Adapter
  // (currentAdapter), then the swap chain.
  D3D11Ref<IDXGISwapChain> swapChain;
  std::unique_ptr<Adapter> adapter;
  std::unique_ptr<GpuResource> depthBuffer;
  std::unique_ptr<GpuResource> backBuffer;
  AppSettings settings;  // with the format defaults filled in
  HWND window = nullptr;
};

extern Screen* currentScreen;
