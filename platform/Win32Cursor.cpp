/*
 * Keeps the pointer position in screen coordinates and the current cursor, both as process-wide
 * state. An SDL event watch updates the position from mouse motion, and SetCursorPos overwrites
 * it. Conversions between screen and client coordinates add or subtract the window position that
 * clientOrigin reads from SDL.
 */
#include "platform/Win32Cursor.h"

#include "platform/Win32Error.h"
#include "platform/Win32WindowRecord.h"

#include <SDL.h>

struct HCURSOR__ {};

namespace {

HCURSOR__ arrowCursor;
// Starts as a non-null cursor, so the first SetCursor call reports the pointer as having been
// visible.
HCURSOR currentCursor = &arrowCursor;
POINT cursorPosition{0, 0};

bool clientOrigin(HWND window, POINT& origin) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  int x = 0;
  int y = 0;
  SDL_GetWindowPosition(window->sdlWindow, &x, &y);
  origin = {x, y};
  return true;
}

// Called as SDL queues an event, so the position is current before the message loop polls. With a
// window at (100, 50), motion to (20, 30) is stored as (120, 80).
int trackMotion(void*, SDL_Event* event) {
  if (event->type != SDL_MOUSEMOTION) return 0;
  POINT origin{};
  if (clientOrigin(windowFromSdlId(event->motion.windowID), origin)) {
    cursorPosition = {origin.x + event->motion.x, origin.y + event->motion.y};
  }
  return 0;
}

}  // namespace

void startCursorTracking() {
  static bool started = false;
  if (started) return;
  SDL_AddEventWatch(trackMotion, nullptr);
  started = true;
}

HCURSOR SetCursor(HCURSOR cursor) {
  const HCURSOR previous = currentCursor;
  currentCursor = cursor;
  // Before video is initialised the choice is only remembered, not passed to SDL.
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
  return previous;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *point = cursorPosition;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  // Stored even when no window lies under the point; the real pointer moves only if a client area
  // contains it.
  cursorPosition = {x, y};
  for (HWND window : liveWindows()) {
    POINT client{x, y};
    ScreenToClient(window, &client);
    if (clientAreaContains(window, client.x, client.y)) {
      SDL_WarpMouseInWindow(window->sdlWindow, client.x, client.y);
      break;
    }
  }
  return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
  POINT origin{};
  if (!point || !clientOrigin(window, origin)) return FALSE;
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
  POINT origin{};
  if (!point || !clientOrigin(window, origin)) return FALSE;
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}
