#include "tools/headless/HeadlessScreen.h"

#include "engine/AppSettings.h"
#include "platform/Win32Messages.h"
#include "platform/Win32Window.h"

#include <cstdlib>

Screen* openHeadlessScreen(std::int32_t width, std::int32_t height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = DefWindowProcW;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = u"Halvane";
  RegisterClassW(&windowClass);
  AppSettings settings;
  settings.width = width;
  settings.height = height;
  return new Screen(settings);
}

void closeHeadlessScreen(Screen* screen) {
  const HWND window = screen->window;
  delete screen;
  if (currentScreen == screen) currentScreen = nullptr;
  DestroyWindow(window);
}
