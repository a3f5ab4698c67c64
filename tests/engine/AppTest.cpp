/*
 * Calls the window procedure directly with a null window and checks its return values and side
 * effects, which are read back through SDL's cursor state and the thread's message queue.
 */
#include "engine/App.h"
#include "platform/Win32Cursor.h"
#include "platform/Win32Messages.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

constexpr WORD kHitCaption = 2;

TEST(WindowProcTest, HidesTheCursorOverTheClientAreaOnly) {
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  // The inner call hides the cursor and returns the previous one, which the outer call puts back.
  SetCursor(SetCursor(nullptr));  // shown to begin with
  ASSERT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

  // The low word of lParam carries the hit-test code; outside the client area the result is 0 and
  // the cursor stays visible.
  EXPECT_EQ(windowProc(nullptr, WM_SETCURSOR, 0, MAKELPARAM(kHitCaption, WM_MOUSEMOVE)), 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
  EXPECT_EQ(windowProc(nullptr, WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)), 1);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(WindowProcTest, DestroyPostsTheQuitMessage) {
  EXPECT_EQ(windowProc(nullptr, WM_DESTROY, 0, 0), 0);
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 0u);
  // A second peek finds nothing, so exactly one message was posted.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace
