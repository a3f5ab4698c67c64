/*
 * Feeds hand-built SDL events through the SDL queue and checks which key and mouse events reach
 * the app. The fixture makes a RecordingApp the current app, starts input on the screen's window
 * and gives it the focus, so a test begins with empty lists. Tests push events, call poll and
 * compare what the app recorded. How events are grouped into polls matters: key changes have a
 * limit per poll, and button changes within one poll merge.
 */
#include "ScreenFixture.h"

#include "engine/App.h"
#include "engine/Input.h"
#include "platform/SdlWindow.h"

#include <SDL.h>

#include <vector>

namespace {

// Stores a copy of each delivered event in arrival order, so tests can check counts and contents
// after the poll has returned.
class RecordingApp : public kestrix::App {
public:
  void init() override {}
  void update() override {}
  void render() override {}
  void shutdown() override {}
  void onKey(const KeyEvent& event) override { keys.push_back(event); }
  void onMouse(const MouseEvent& event) override { mice.push_back(event); }

  std::vector<KeyEvent> keys;
  std::vector<MouseEvent> mice;
};

class InputTest : public ScreenTest {
protected:
  void SetUp() override {
    currentApp = &app;
    // These globals outlive a test, so a button left held by the previous one would otherwise show
    // up here.
    mouseHeldButtons = mouseChangedButtons = 0;
    windowId = SDL_GetWindowID(sdlWindowOf(currentScreen->window));
    initInput(GetModuleHandleW(nullptr), currentScreen);
    push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    poll();  // the foreground devices acquire once the window has the focus
    // Drops whatever arrived while the focus was being set up, so tests count from zero.
    app.keys.clear();
    app.mice.clear();
  }

  void TearDown() override {
    shutdownInput();
    // The app is a member and dies with the fixture; the global must not keep pointing at it.
    currentApp = nullptr;
    // The SDL queue is shared by the whole process, so leftovers would reach the next test.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  // SDL_PushEvent returns 1 only when the event was queued; 0 means a filter dropped it. A failed
  // assertion leaves push, not the calling test.
  static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1); }

  SDL_Event windowEvent(Uint8 what) const {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = what;
    return event;
  }

  // Only the scancode is filled in; keysym.sym stays 0, so the expected codes have to come from
  // the scancode.
  SDL_Event key(SDL_Scancode scancode, bool down, Uint8 repeat = 0) const {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = windowId;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    return event;
  }

  SDL_Event button(Uint8 which, bool down) const {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = windowId;
    event.button.button = which;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
  }

  SDL_Event motion(int x, int y) const {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = windowId;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = 1;
    return event;
  }

  SDL_Event wheel() const {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = windowId;
    event.wheel.y = 1;
    return event;
  }

  static void poll() {
    pollKeyboard();
    pollMouse();
  }

  RecordingApp app;
  Uint32 windowId = 0;
};

}  // namespace

TEST_F(InputTest, EscapePressAndReleaseGiveKeyFourDownThenUp) {
  push(key(SDL_SCANCODE_ESCAPE, true));
  push(key(SDL_SCANCODE_ESCAPE, false));
  poll();
  ASSERT_EQ(app.keys.size(), 2u);
  EXPECT_EQ(app.keys[0].key, KeyEscape);
  EXPECT_EQ(app.keys[0].pressed, 1);
  EXPECT_EQ(app.keys[1].key, KeyEscape);
  EXPECT_EQ(app.keys[1].pressed, 0);
  // A second poll without new events adds nothing: a change is delivered once.
  poll();
  EXPECT_EQ(app.keys.size(), 2u);
}

// Keys expected as KeyNone still produce an event, which is why the count must equal the number of
// cases. The eight presses stay below the limit of sixteen changes per poll.
TEST_F(InputTest, KeysMapThroughTheTableAndOthersArriveAsKeyZero) {
  const struct {
    SDL_Scancode scancode;
    KeyCode expected;
  } cases[] = {{SDL_SCANCODE_KP_ENTER, KeyNone}, {SDL_SCANCODE_RETURN, KeyEnter}, {SDL_SCANCODE_RCTRL, KeyNone},
               {SDL_SCANCODE_0, Key0},          {SDL_SCANCODE_X, KeyX},          {SDL_SCANCODE_F12, KeyF12},
               {SDL_SCANCODE_LSHIFT, KeyLeftShift}, {SDL_SCANCODE_PAGEDOWN, KeyPageDown}};
  for (const auto& c : cases) push(key(c.scancode, true));
  poll();
  ASSERT_EQ(app.keys.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(app.keys[i].key, cases[i].expected) << i;
}

// The 20 repeats do not count towards the limit of sixteen either: 21 changes in one poll would
// have delivered nothing.
TEST_F(InputTest, RepeatsAreNotKeyChanges) {
  push(key(SDL_SCANCODE_A, true));
  for (int i = 0; i < 20; ++i) push(key(SDL_SCANCODE_A, true, 1));
  poll();
  ASSERT_EQ(app.keys.size(), 1u);
  EXPECT_EQ(app.keys[0].key, KeyA);
}

// Eight press and release pairs make exactly 16 changes and all arrive. With 17 the whole batch is
// lost, not just the excess, and the next poll does not bring it back. The key D then shows that
// input recovers.
TEST_F(InputTest, MoreThanSixteenChangesBetweenPollsDeliverNothing) {
  for (int i = 0; i < 8; ++i) {
    push(key(SDL_SCANCODE_B, true));
    push(key(SDL_SCANCODE_B, false));
  }
  poll();
  EXPECT_EQ(app.keys.size(), 16u);
  app.keys.clear();
  for (int i = 0; i < 17; ++i) push(key(SDL_SCANCODE_C, i % 2 == 0));
  poll();
  EXPECT_TRUE(app.keys.empty());
  poll();
  EXPECT_TRUE(app.keys.empty());
  push(key(SDL_SCANCODE_D, true));
  poll();
  ASSERT_EQ(app.keys.size(), 1u);
  EXPECT_EQ(app.keys[0].key, KeyD);
}

// Events pushed while the focus is away are discarded, not kept for later. The release after the
// focus returns is still delivered, although the app never saw its press.
TEST_F(InputTest, NothingArrivesWithoutTheFocus) {
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  push(key(SDL_SCANCODE_ESCAPE, true));
  push(button(SDL_BUTTON_LEFT, true));
  poll();
  EXPECT_TRUE(app.keys.empty());
  EXPECT_TRUE(app.mice.empty());
  push(windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  poll();  // re-acquires
  push(key(SDL_SCANCODE_ESCAPE, false));
  poll();
  ASSERT_EQ(app.keys.size(), 1u);
  EXPECT_EQ(app.keys[0].pressed, 0);
}

TEST_F(InputTest, WheelAloneGivesNoMouseEvent) {
  push(wheel());
  poll();
  EXPECT_TRUE(app.mice.empty());
}

// The pairs below are changed and held for press, move, release and move. The changed bit stays
// set during the move with the button down, is still set on release, and clears only with the next
// event.
TEST_F(InputTest, ChangedBitsStayWhileTheButtonIsHeld) {
  push(button(SDL_BUTTON_LEFT, true));
  poll();
  push(motion(10, 12));
  poll();
  push(button(SDL_BUTTON_LEFT, false));
  poll();
  push(motion(11, 12));
  poll();
  ASSERT_EQ(app.mice.size(), 4u);
  const MouseButtons expected[4][2] = {{1, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(app.mice[i].changed, expected[i][0]) << i;
    EXPECT_EQ(app.mice[i].held, expected[i][1]) << i;
  }
  EXPECT_EQ(app.mice[1].x, 10);
  EXPECT_EQ(app.mice[1].y, 12);
}

// Two presses before a single poll arrive as one mouse event carrying both bits.
TEST_F(InputTest, RightAndMiddleButtonsHaveTheirOwnBits) {
  push(button(SDL_BUTTON_RIGHT, true));
  push(button(SDL_BUTTON_MIDDLE, true));
  poll();
  ASSERT_EQ(app.mice.size(), 1u);
  EXPECT_EQ(app.mice[0].held, MouseButtonRight | MouseButtonMiddle);
  EXPECT_EQ(app.mice[0].changed, MouseButtonRight | MouseButtonMiddle);
}

// The upper limit is inclusive: x = kWidth + 30 becomes kWidth, not kWidth - 1. Clamped moves
// still produce an event each.
TEST_F(InputTest, CursorIsClampedToTheClientArea) {
  push(motion(-10, 20));
  poll();
  EXPECT_EQ(cursorX, 0);
  EXPECT_EQ(cursorY, 20);
  push(motion(kWidth + 30, kHeight + 5));
  poll();
  ASSERT_EQ(app.mice.size(), 2u);
  EXPECT_EQ(app.mice[1].x, kWidth);
  EXPECT_EQ(app.mice[1].y, kHeight);
}
