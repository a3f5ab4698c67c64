#pragma once
// The pointer: its shape over the client area and its position in screen coordinates. The
// position is the one last reported over a window of this layer (SDL mouse motion, synthetic
// events included) or set by SetCursorPos; screen coordinates are SDL's window positions.

#include "platform/Win32Window.h"

// Null hides the pointer over the program's windows; outside them it is not ours to change.
// Returns the previous cursor.
HCURSOR SetCursor(HCURSOR cursor);

BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
BOOL ScreenToClient(HWND window, POINT* point);
BOOL ClientToScreen(HWND window, POINT* point);
