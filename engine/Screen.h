#pragma once
// The program's window and what every frame ends in. This version only opens the window: it
// has no device, its targets stay null and presenting shows nothing.

#include "engine/AppSettings.h"
#include "platform/WinTypes.h"

class Adapter;
class GpuResource;
struct IDXGISwapChain;

class Screen {
public:
  explicit Screen(const AppSettings& settings);
  ~Screen();
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  void initialize(const AppSettings& settings);
  void createTargets();

  GpuResource* backBuffer = nullptr;
  GpuResource* depthBuffer = nullptr;
  Adapter* adapter = nullptr;
  IDXGISwapChain* swapChain = nullptr;
  AppSettings settings;
  HWND window = nullptr;
};

extern Screen* currentScreen;
