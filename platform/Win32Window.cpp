/*
 * Maps window handles, classes and frame sizes onto SDL windows. RegisterClassW stores a class by
 * name; CreateWindowExW looks it up, makes sure video is ready, turns the outer size into a client
 * size through AdjustWindowRect and appends a record with the SDL window and the procedure.
 * DestroyWindow clears the record's SDL pointer but keeps the record, and that null is what
 * IsWindow and the lookups test. The class map and record list are process-wide and unlocked, so
 * window calls belong on one thread.
 */
#include "platform/Win32Window.h"

#include "platform/SdlSubsystems.h"
#include "platform/SdlWindow.h"
#include "platform/Utf16.h"
#include "platform/Win32Error.h"
#include "platform/Win32Messages.h"
#include "platform/Win32WindowRecord.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

struct HINSTANCE__ {};

namespace {

std::map<std::u16string, WNDCLASSW>& windowClasses() {
  static std::map<std::u16string, WNDCLASSW> classes;
  return classes;
}

// unique_ptr keeps each record at a fixed address while the vector grows, so handles already given
// out stay valid.
std::vector<std::unique_ptr<HWND__>>& windowRecords() {
  static std::vector<std::unique_ptr<HWND__>> records;
  return records;
}

// Video and the OpenGL library stay loaded from the first window on, so closing a window never
// unloads the driver under the device that renders into the next one.
bool ensureVideo() {
  static bool ready = false;
  if (ready) return true;
  if (initSdlSubsystems(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "Win32: SDL video initialisation failed: %s\n", SDL_GetError());
    return false;
  }
  if (SDL_GL_LoadLibrary(nullptr) != 0) {
    std::fprintf(stderr, "Win32: OpenGL library not loaded: %s\n", SDL_GetError());
    // Undoes the video start, because ready stays false and the next window creation tries both
    // steps again.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  ready = true;
  return true;
}

}  // namespace

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
  static HINSTANCE__ program;
  if (moduleName) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return &program;
}

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  auto& classes = windowClasses();
  // emplace leaves an existing entry untouched, so a repeated name fails instead of replacing the
  // procedure. The key is an owned copy of the name.
  const auto [where, added] = classes.emplace(windowClass->lpszClassName, *windowClass);
  if (!added) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Classes are not removed, so the size grows with each registration: 0xC001 for the first,
  // 0xC002 for the second.
  return static_cast<ATOM>(0xC000 + classes.size());
}

// Only the widest border the style asks for applies. WS_OVERLAPPEDWINDOW with a menu turns 0, 0,
// 800, 600 into -8, -51, 808, 608, the top being 8 + 23 + 20.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  LONG border = 0;
  if (style & WS_THICKFRAME) {
    border = kWindowSizingBorder;
  } else if (style & WS_DLGFRAME) {
    border = kWindowDialogBorder;
  } else if (style & WS_BORDER) {
    border = kWindowThinBorder;
  }
  LONG top = border;
  if ((style & WS_CAPTION) == WS_CAPTION) top += kWindowCaptionHeight;
  if (menu) top += kWindowMenuHeight;
  rect->left -= border;
  rect->right += border;
  rect->top -= top;
  rect->bottom += border;
  return TRUE;
}

HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND, HMENU menu, HINSTANCE, LPVOID) {
  const auto found = className ? windowClasses().find(className) : windowClasses().end();
  if (found == windowClasses().end()) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  const auto title = utf16ToUtf8(windowName ? std::u16string_view(windowName) : std::u16string_view());
  if (!title) {
    SetLastError(ERROR_NO_UNICODE_TRANSLATION);
    return nullptr;
  }
  if (!ensureVideo()) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }

  // Framing an empty rectangle yields the frame's own extents. With a sizing border, a caption and
  // no menu they are -8, -31, 8, 8, so an outer 816 x 639 leaves a client area of 800 x 600, and x
  // = 100 puts that area at 108.
  RECT frame{0, 0, 0, 0};
  AdjustWindowRect(&frame, style, menu != nullptr);
  const int clientWidth = std::max(1, width - (frame.right - frame.left));
  const int clientHeight = std::max(1, height - (frame.bottom - frame.top));
  const int left = x == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : x - frame.left;
  const int top = y == CW_USEDEFAULT ? static_cast<int>(SDL_WINDOWPOS_UNDEFINED) : y - frame.top;

  // SDL applies these attributes when it creates an OpenGL window, so they must be set first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= (style & WS_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
  if (style & WS_THICKFRAME) flags |= SDL_WINDOW_RESIZABLE;
  SDL_Window* sdlWindow = SDL_CreateWindow(title->c_str(), left, top, clientWidth, clientHeight, flags);
  if (!sdlWindow) {
    std::fprintf(stderr, "Win32: SDL window creation failed: %s\n", SDL_GetError());
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  startCursorTracking();
  windowRecords().push_back(std::make_unique<HWND__>(HWND__{sdlWindow, found->second.lpfnWndProc}));
  return windowRecords().back().get();
}

BOOL IsWindow(HWND window) {
  return window && window->sdlWindow ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND window) {
  if (!IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  // The procedure runs while the SDL window still exists. Dropping messages last also removes
  // those it posts to this window during WM_DESTROY.
  window->windowProc(window, WM_DESTROY, 0, 0);
  SDL_DestroyWindow(window->sdlWindow);
  window->sdlWindow = nullptr;
  dropQueuedMessages(window);
  return TRUE;
}

SDL_Window* sdlWindowOf(HWND window) {
  return window ? window->sdlWindow : nullptr;
}

HWND windowFromSdlId(std::uint32_t windowId) {
  for (const auto& record : windowRecords()) {
    if (record->sdlWindow && SDL_GetWindowID(record->sdlWindow) == windowId) return record.get();
  }
  return nullptr;
}

// The window must be live. A width of 800 accepts x from 0 to 799.
bool clientAreaContains(HWND window, int x, int y) {
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window->sdlWindow, &width, &height);
  return x >= 0 && y >= 0 && x < width && y < height;
}

std::vector<HWND> liveWindows() {
  std::vector<HWND> windows;
  for (const auto& record : windowRecords()) {
    if (record->sdlWindow) windows.push_back(record.get());
  }
  return windows;
}
