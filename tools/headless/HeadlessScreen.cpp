/*
 * Opens and closes a Screen without a display: drivers are chosen and the class registered before
 * the Screen is constructed, and the window is destroyed only after it.
 */
#include "tools/headless/HeadlessScreen.h"

#include "engine/AppSettings.h"

#include <cstdlib>

void registerHeadlessWindowClass(WNDPROC windowProcedure) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = windowProcedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = u"Halvane";
  RegisterClassW(&windowClass);
}

std::unique_ptr<Screen> openHeadlessScreen(std::int32_t width, std::int32_t height, WNDPROC windowProcedure,
                                           AppFlags flags) {
  registerHeadlessWindowClass(windowProcedure);
  AppSettings settings;
  settings.flags = flags;
  settings.width = width;
  settings.height = height;
  return std::make_unique<Screen>(settings);
}

void destroyHeadlessWindow(HWND window) {
  DestroyWindow(window);
  MSG msg;
  // The null window takes messages from the whole thread's queue, and those removed are dropped
  // without being dispatched.
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

void closeHeadlessScreen(std::unique_ptr<Screen> screen) {
  // Taken first, since the reset deletes the Screen that holds the handle.
  const HWND window = screen->window;
  screen.reset();
  destroyHeadlessWindow(window);
}
