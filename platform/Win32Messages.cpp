/*
 * Keeps a per-thread queue of window messages and fills it from SDL events and direct posts.
 * PeekMessageW is the entry: it drains SDL first, then hands out the oldest message that passes
 * the filter, and a pending quit when none does. The quit is a flag beside the queue, not an entry
 * in it. DispatchMessageW then takes a message to its window's procedure.
 */
#include "platform/Win32Messages.h"

#include "platform/StopSignals.h"
#include "platform/Win32Cursor.h"
#include "platform/Win32Error.h"
#include "platform/Win32WindowRecord.h"

#include <SDL.h>

#include <algorithm>
#include <deque>

namespace {

struct MessageQueue {
  std::deque<MSG> posted;
  bool quitPosted = false;
  int quitCode = 0;
};

// thread_local gives each thread its own queue without locks; a post lands in the queue of the
// thread that makes it.
MessageQueue& queue() {
  static thread_local MessageQueue messages;
  return messages;
}

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg{window, message, wParam, lParam, SDL_GetTicks(), {0, 0}};
  GetCursorPos(&msg.pt);
  queue().posted.push_back(msg);
}

void postSetCursor(HWND window) {
  post(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
}

void translateEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      for (HWND window : liveWindows()) post(window, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT:
      // Events whose id belongs to no live window, such as late ones after its destruction, are
      // dropped.
      if (HWND window = windowFromSdlId(event.window.windowID)) {
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) post(window, WM_CLOSE, 0, 0);
        if (event.window.event == SDL_WINDOWEVENT_ENTER) postSetCursor(window);
      }
      break;
    case SDL_MOUSEMOTION:
      if (HWND window = windowFromSdlId(event.motion.windowID)) {
        if (clientAreaContains(window, event.motion.x, event.motion.y)) postSetCursor(window);
      }
      break;
    default:
      break;
  }
}

void drainSdlEvents() {
  // Taken before the SDL check, so a stop signal posts the quit even when SDL events were never
  // initialised.
  if (const int signal = takeStopSignal()) PostQuitMessage(kSignalExitBase + signal);
  if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) translateEvent(event);
}

bool matches(const MSG& msg, HWND window, UINT first, UINT last) {
  if (window && msg.hwnd != window) return false;
  return (first == 0 && last == 0) || (msg.message >= first && msg.message <= last);
}

}  // namespace

BOOL PeekMessageW(LPMSG msg, HWND window, UINT first, UINT last, UINT removeFlags) {
  drainSdlEvents();
  auto& messages = queue();
  const auto found = std::find_if(messages.posted.begin(), messages.posted.end(),
                                  [&](const MSG& m) { return matches(m, window, first, last); });
  if (found != messages.posted.end()) {
    *msg = *found;
    if (removeFlags & PM_REMOVE) messages.posted.erase(found);
    return TRUE;
  }
  const MSG quit{nullptr, WM_QUIT, static_cast<WPARAM>(messages.quitCode), 0, SDL_GetTicks(), {0, 0}};
  // The quit ignores the window filter but not the range: a peek limited to WM_CLOSE leaves it
  // pending.
  if (messages.quitPosted && matches(quit, nullptr, first, last)) {
    *msg = quit;
    if (removeFlags & PM_REMOVE) messages.quitPosted = false;
    return TRUE;
  }
  return FALSE;
}

BOOL TranslateMessage(const MSG*) {
  return FALSE;
}

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg || !IsWindow(msg->hwnd)) return 0;
  return msg->hwnd->windowProc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !IsWindow(window)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  post(window, message, wParam, lParam);
  return TRUE;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) DestroyWindow(window);
  return 0;
}

// A second call before the quit is taken replaces the exit code, and still only one WM_QUIT
// results.
void PostQuitMessage(int exitCode) {
  queue().quitPosted = true;
  queue().quitCode = exitCode;
}

void dropQueuedMessages(HWND window) {
  auto& posted = queue().posted;
  posted.erase(std::remove_if(posted.begin(), posted.end(), [&](const MSG& m) { return m.hwnd == window; }),
               posted.end());
}
