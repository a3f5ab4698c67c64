#pragma once
// Window classes and windows. A window is an SDL window created with SDL_WINDOW_OPENGL
// (OpenGL 4.5 core attributes) whose client area has the size the window frame leaves.

#include "platform/WinTypes.h"

struct POINT {
  LONG x;
  LONG y;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct HMENU__;
using HMENU = HMENU__*;
struct HICON__;
using HICON = HICON__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;

using WNDPROC = LRESULT (*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCWSTR lpszMenuName;
  LPCWSTR lpszClassName;
};

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_CAPTION = WS_BORDER | WS_DLGFRAME;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// The frame this layer draws around a client area: sizing border, caption and menu bar.
constexpr LONG kWindowSizingBorder = 8;
constexpr LONG kWindowDialogBorder = 3;
constexpr LONG kWindowThinBorder = 1;
constexpr LONG kWindowCaptionHeight = 23;
constexpr LONG kWindowMenuHeight = 20;

// The module instance; this layer has one module, the program.
HMODULE GetModuleHandleW(LPCWSTR moduleName);

// Registers a class by name; 0 when the name is missing or already registered.
ATOM RegisterClassW(const WNDCLASSW* windowClass);

// Grows a client rectangle to the window rectangle of the given style.
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);

// Creates a window of a registered class; the width and height are the outer size. Null on
// failure (an unknown class or a window SDL cannot create), with the reason in GetLastError.
HWND CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);

// Sends WM_DESTROY to the window procedure, then closes the SDL window. Messages still queued
// for the window are dropped.
BOOL DestroyWindow(HWND window);

BOOL IsWindow(HWND window);
