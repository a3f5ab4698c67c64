#pragma once
// A Screen on a window of the "Halvane" class, for programs that render without a display.

#include "engine/Screen.h"
#include "platform/Win32Messages.h"
#include "platform/Win32Window.h"

#include <cstdint>
#include <memory>

// Selects the offscreen video and dummy audio drivers unless the environment names others and
// registers the "Halvane" window class with the window procedure.
void registerHeadlessWindowClass(WNDPROC windowProcedure = DefWindowProcW);

// Registers the class, then opens a Screen of the given size on a window of it, with the start
// flags (tests ask for AppFlagDeviceDebug).
[[nodiscard]] std::unique_ptr<Screen> openHeadlessScreen(std::int32_t width, std::int32_t height,
                                                         WNDPROC windowProcedure = DefWindowProcW, AppFlags flags = 0);

// Destroys the window and drops the messages its destruction posted (the run loop's window
// procedure posts the quit message).
void destroyHeadlessWindow(HWND window);

// Deletes the Screen, then destroys its window.
void closeHeadlessScreen(std::unique_ptr<Screen> screen);
