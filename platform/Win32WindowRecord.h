#pragma once
// What a window handle points to, shared by the window, message and cursor parts of the layer.
// Records live until process exit, so a handle stays safe to test after its window is gone.

#include "platform/Win32Window.h"

#include <cstdint>
#include <vector>

struct SDL_Window;

struct HWND__ {
  SDL_Window* sdlWindow;  // null once the window is destroyed
  WNDPROC windowProc;
};

// The live window behind an SDL window id, or null.
HWND windowFromSdlId(std::uint32_t windowId);

// Whether a point in client coordinates lies inside the window's client area.
bool clientAreaContains(HWND window, int x, int y);

// Every live window, in creation order.
std::vector<HWND> liveWindows();

// Follows the pointer from SDL mouse motion; started with the first window (Win32Cursor.cpp).
void startCursorTracking();

// Removes the messages queued for a window that is being destroyed (Win32Messages.cpp).
void dropQueuedMessages(HWND window);
