#pragma once
// The thread's message queue. PeekMessageW first drains the SDL event queue (SDL_PollEvent, so
// SDL event watches still see every event) and turns the events that concern windows into
// messages: a close request of a window becomes WM_CLOSE to it, SDL_QUIT WM_CLOSE to every
// window, and the pointer entering or moving over a client area WM_SETCURSOR with HTCLIENT.
// WM_QUIT is taken only when no other message is waiting.

#include "platform/Win32Window.h"

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
using LPMSG = MSG*;

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_MOUSEMOVE = 0x0200;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

constexpr WORD HTCLIENT = 1;

constexpr WORD LOWORD(LPARAM value) { return static_cast<WORD>(static_cast<std::uintptr_t>(value) & 0xFFFF); }
constexpr WORD HIWORD(LPARAM value) {
  return static_cast<WORD>((static_cast<std::uintptr_t>(value) >> 16) & 0xFFFF);
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
  return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}

// Takes the first waiting message for the window (null: any window) within [first, last]
// (0, 0: all messages); never waits. Returns whether a message was there.
BOOL PeekMessageW(LPMSG msg, HWND window, UINT first, UINT last, UINT removeFlags);

// Keyboard messages never reach this queue, so there is nothing to translate.
BOOL TranslateMessage(const MSG* msg);

// Calls the window procedure of the message's window; 0 for a message without a live window.
LRESULT DispatchMessageW(const MSG* msg);

// Places a message in the queue of the window's thread.
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// WM_CLOSE destroys the window; everything else is left alone.
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Makes the queue hand out WM_QUIT (wParam = the exit code) once it is otherwise empty.
void PostQuitMessage(int exitCode);
