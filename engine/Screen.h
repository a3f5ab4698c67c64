#pragma once
// The program's window, the swap chain and the two targets every frame ends in: the back
// buffer (swap-chain buffer 0) and the shared depth buffer. Owns the Adapter. One process-wide
// instance, currentScreen.

#include "engine/AppSettings.h"
#include "platform/WinTypes.h"

class Adapter;
class GpuResource;
struct IDXGISwapChain;

class Screen {
public:
  // A second Screen while one exists is a programming error: both would share, and the first
  // one's deletion would destroy, the one Adapter.
  explicit Screen(const AppSettings& settings);
  // Targets, then the Adapter (currentAdapter becomes null), then the swap chain.
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  // Window, Adapter, swap chain and targets. Failing device or swap-chain creation is fatal.
  void initialize(const AppSettings& settings);
  void createTargets();

  GpuResource* backBuffer = nullptr;
  GpuResource* depthBuffer = nullptr;
  Adapter* adapter = nullptr;
  IDXGISwapChain* swapChain = nullptr;
  AppSettings settings;  // with the format defaults filled in
  HWND window = nullptr;
};

extern Screen* currentScreen;
