/*
 * Drives Win32-style windows and their message queue on top of SDL. The tests push SDL events,
 * post messages or raise signals; pumpAll then takes and dispatches what is waiting, and
 * recordingProc notes each message that reaches a window in the shared list received. SetUp
 * empties that list, and TearDown destroys leftover windows and drains the queue, so that no
 * message carries over into the next test.
 */
#include "platform/SdlWindow.h"
#include "platform/StopSignals.h"
#include "platform/Win32Cursor.h"
#include "platform/Win32Error.h"
#include "platform/Win32Messages.h"
#include "platform/Win32Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

namespace {

constexpr UINT kUserMessage = 0x0400;
constexpr int kExitCode = 7;

// Outside the fixture because the window procedure is a plain function with no access to the test
// object.
std::vector<UINT> received;

// Destroying a window posts the quit message with kExitCode, which is how a pump comes to its end.
// Everything else takes the default handling, and for WM_CLOSE that destroys the window.
LRESULT recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  received.push_back(message);
  if (message == WM_DESTROY) {
    PostQuitMessage(kExitCode);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

class Win32WindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = recordingProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = u"Win32WindowTest";
    // Runs before every test under the same class name; the result is ignored, so a name still
    // registered from an earlier test does not stop the setup.
    RegisterClassW(&windowClass);
    received.clear();
  }

  void TearDown() override {
    for (HWND window : windows_) {
      // A test may already have destroyed its window. Destroying one here posts a quit message
      // through recordingProc, so the queue is drained only afterwards.
      if (IsWindow(window)) DestroyWindow(window);
    }
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
  }

  // A visible overlapped window whose client area is width x height.
  HWND openWindow(int width, int height) {
    // The rectangle grows outwards from the client area, so left and top turn negative and the
    // outer size is the difference of the edges: a client width of 320 becomes 320 plus two sizing
    // borders.
    RECT rect{0, 0, width, height};
    AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE);
    HWND window = CreateWindowExW(0, u"Win32WindowTest", u"Fenêtre", WS_VISIBLE | WS_OVERLAPPEDWINDOW,
                                  CW_USEDEFAULT, CW_USEDEFAULT, rect.right - rect.left, rect.bottom - rect.top,
                                  nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    windows_.push_back(window);
    return window;
  }

  // SDL addresses the event by window id, so the window must still exist: sdlWindowOf gives null
  // once it is destroyed.
  static void pushWindowEvent(HWND window, Uint8 windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    event.window.windowID = SDL_GetWindowID(sdlWindowOf(window));
    SDL_PushEvent(&event);
  }

  static void pushMotion(HWND window, int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = SDL_GetWindowID(sdlWindowOf(window));
    event.motion.x = x;
    event.motion.y = y;
    SDL_PushEvent(&event);
  }

  // Takes and dispatches every waiting message; returns them in order.
  static std::vector<MSG> pumpAll() {
    std::vector<MSG> taken;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      taken.push_back(msg);
      // PeekMessageW also returns true for the quit message, so the loop has to stop on it
      // explicitly. The quit message is stored first and is therefore the last element.
      if (msg.message == WM_QUIT) break;
    }
    return taken;
  }

  // Handles of the windows opened by the test, kept for TearDown; some may be destroyed by then.
  std::vector<HWND> windows_;
};

TEST_F(Win32WindowTest, AdjustedRectangleGivesTheRequestedClientArea) {
  RECT rect{0, 0, 320, 180};
  ASSERT_TRUE(AdjustWindowRect(&rect, WS_OVERLAPPEDWINDOW, FALSE));
  EXPECT_EQ(rect.left, -kWindowSizingBorder);
  EXPECT_EQ(rect.top, -(kWindowSizingBorder + kWindowCaptionHeight));
  EXPECT_EQ(rect.right, 320 + kWindowSizingBorder);
  EXPECT_EQ(rect.bottom, 180 + kWindowSizingBorder);

  HWND window = openWindow(320, 180);
  ASSERT_NE(window, nullptr);
  SDL_Window* sdlWindow = sdlWindowOf(window);
  ASSERT_NE(sdlWindow, nullptr);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(sdlWindow, &width, &height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 180);
  EXPECT_STREQ(SDL_GetWindowTitle(sdlWindow), "Fenêtre");
  EXPECT_TRUE(SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_OPENGL);
}

TEST_F(Win32WindowTest, UnknownClassGivesNoWindow) {
  EXPECT_EQ(CreateWindowExW(0, u"NoSuchClass", u"x", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(Win32WindowTest, ClosingRunsTheDefaultCloseHandlingAndEndsWithQuit) {
  HWND window = openWindow(64, 64);
  pushWindowEvent(window, SDL_WINDOWEVENT_CLOSE);
  const std::vector<MSG> taken = pumpAll();

  // The quit message is missing here although pumpAll dispatches it: it belongs to no window, so
  // no procedure sees it.
  EXPECT_EQ(received, (std::vector<UINT>{WM_CLOSE, WM_DESTROY}));
  ASSERT_FALSE(taken.empty());
  EXPECT_EQ(taken.back().message, WM_QUIT);
  EXPECT_EQ(taken.back().wParam, static_cast<WPARAM>(kExitCode));
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(sdlWindowOf(window), nullptr);
}

// The first window has its own close event before SDL's quit arrives, so the quit may close only
// the second: two pairs of messages, not three. The quit message posted by the first destruction
// must also wait, or the pump would stop before the second window closes.
TEST_F(Win32WindowTest, SdlQuitClosesEveryWindowOnce) {
  HWND first = openWindow(64, 64);
  HWND second = openWindow(64, 64);
  pushWindowEvent(first, SDL_WINDOWEVENT_CLOSE);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  pumpAll();

  EXPECT_EQ(received, (std::vector<UINT>{WM_CLOSE, WM_DESTROY, WM_CLOSE, WM_DESTROY}));
  EXPECT_FALSE(IsWindow(first));
  EXPECT_FALSE(IsWindow(second));
}

TEST_F(Win32WindowTest, AStopSignalBecomesTheQuitMessageWithTheConventionalStatus) {
  HWND window = openWindow(64, 64);
  for (const int signal : {SIGTERM, SIGINT}) {
    std::raise(signal);
    const std::vector<MSG> taken = pumpAll();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken.back().message, WM_QUIT);
    // The exit status is 128 plus the signal number: 15 for SIGTERM gives 143, 2 for SIGINT gives
    // 130.
    EXPECT_EQ(taken.back().wParam, static_cast<WPARAM>(128 + signal));
    stopSignalAnswered();  // as the run loop does when its run has ended
  }
  EXPECT_TRUE(IsWindow(window)) << "the run loop's shutdown, not the signal, ends the window's use";
}

TEST_F(Win32WindowTest, QuitComesOnlyAfterTheOtherMessages) {
  HWND window = openWindow(64, 64);
  // Quit is posted first and must still come out last. The peek with PM_NOREMOVE leaves its
  // message in the queue, so the loop below finds both user messages, and the final peek shows
  // that quit is delivered only once.
  PostQuitMessage(3);
  PostMessageW(window, kUserMessage, 1, 0);
  PostMessageW(window, kUserMessage, 2, 0);

  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, kUserMessage);
  std::vector<UINT> order;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) order.push_back(msg.message);
  EXPECT_EQ(order, (std::vector<UINT>{kUserMessage, kUserMessage, WM_QUIT}));
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Win32WindowTest, MessagesOfADestroyedWindowAreDropped) {
  HWND window = openWindow(64, 64);
  PostMessageW(window, kUserMessage, 0, 0);
  DestroyWindow(window);
  const std::vector<MSG> taken = pumpAll();
  // The one message left is the quit posted while the window was destroyed; the user message went
  // with its window.
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].message, WM_QUIT);
  EXPECT_EQ(DispatchMessageW(&taken[0]), 0);
}

TEST_F(Win32WindowTest, PointerOverTheClientAreaAsksForTheCursorEachMove) {
  HWND window = openWindow(64, 48);
  constexpr int kMoves = 100;
  // The remainders keep every point inside the 64 x 48 client area, for example move 70 at (6,
  // 22). Each move must give its own message, so 100 moves may not be merged into fewer. The two
  // points after the loop lie just outside, since x runs from 0 to 63, and add none.
  for (int i = 0; i < kMoves; ++i) pushMotion(window, i % 64, i % 48);
  pushMotion(window, 64, 10);  // right of the client area
  pushMotion(window, 10, -1);  // above it
  const std::vector<MSG> taken = pumpAll();

  ASSERT_EQ(taken.size(), static_cast<std::size_t>(kMoves));
  for (const MSG& msg : taken) {
    EXPECT_EQ(msg.message, WM_SETCURSOR);
    EXPECT_EQ(msg.hwnd, window);
    // The low word tells which part of the window was hit, the high word which mouse message
    // caused the request.
    EXPECT_EQ(LOWORD(msg.lParam), HTCLIENT);
    EXPECT_EQ(HIWORD(msg.lParam), WM_MOUSEMOVE);
  }
}

TEST_F(Win32WindowTest, NullCursorHidesThePointer) {
  openWindow(64, 64);
  // SetCursor returns the cursor it replaces, so the arrow is kept here to be put back. The second
  // call returns null for the hidden state and makes the pointer visible again for later tests.
  const HCURSOR arrow = SetCursor(nullptr);
  EXPECT_NE(arrow, nullptr);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
  EXPECT_EQ(SetCursor(arrow), nullptr);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(Win32WindowTest, CursorPositionIsInScreenCoordinates) {
  HWND window = openWindow(200, 100);
  SDL_SetWindowPosition(sdlWindowOf(window), 40, 30);

  // No message is pumped between this event and GetCursorPos, so the position must already follow
  // the queued motion. With the client area at (40, 30), the point (15, 25) is (55, 55) on the
  // screen.
  pushMotion(window, 15, 25);
  POINT point{};
  ASSERT_TRUE(GetCursorPos(&point));
  EXPECT_EQ(point.x, 55);
  EXPECT_EQ(point.y, 55);
  ASSERT_TRUE(ScreenToClient(window, &point));
  EXPECT_EQ(point.x, 15);
  EXPECT_EQ(point.y, 25);

  // Re-centring, as a camera tool does: client centre to screen, then there.
  POINT centre{100, 50};
  ASSERT_TRUE(ClientToScreen(window, &centre));
  EXPECT_EQ(centre.x, 140);
  EXPECT_EQ(centre.y, 80);
  SetCursorPos(centre.x, centre.y);
  ASSERT_TRUE(GetCursorPos(&point));
  EXPECT_EQ(point.x, 140);
  EXPECT_EQ(point.y, 80);

  // Left of the window the client x is negative; callers clamp.
  SetCursorPos(10, 80);
  GetCursorPos(&point);
  ScreenToClient(window, &point);
  // Screen x 10 minus the client origin at 40 gives -30, returned without clamping.
  EXPECT_EQ(point.x, -30);
}

}  // namespace
