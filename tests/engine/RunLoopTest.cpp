#include "engine/App.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Subsystem.h"
#include "engine/Timer.h"
#include "platform/SdlWindow.h"
#include "platform/Win32Messages.h"
#include "platform/Win32Timer.h"
#include "tests/engine/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Global because the app's destructor still writes to it, and run deletes the app before the test
// reads the list.
std::vector<std::string> events;

bool screenExists() { return currentScreen != nullptr; }

// The level is printed in decimal, so 0x20 appears as 32 and 0x7f as 127.
std::string state() {
  return std::string(screenExists() ? "screen" : "no screen") + ", level " + std::to_string(kestrix::subsystemLevel);
}

// A subsystem above the file handler that notes when it stops.
class WitnessSubsystem : public kestrix::Subsystem {
public:
  WitnessSubsystem() : Subsystem("witness", 0x20) {}
  void exit() override { events.push_back("subsystem exit: " + state()); }
};

// Runs a frame function each frame and records the calls of the run loop.
class ScriptedApp : public kestrix::App {
public:
  explicit ScriptedApp(std::function<void(int frame)> onFrame) : onFrame_(std::move(onFrame)) {}
  ~ScriptedApp() override { events.push_back("deleted: " + state()); }
  void init() override { events.push_back("init: " + state()); }
  // The counter is raised before the call, so the first frame is number 1.
  void update() override { onFrame_(++frames_); }
  void render() override {}
  void shutdown() override { events.push_back("shutdown: " + state()); }

private:
  std::function<void(int)> onFrame_;
  int frames_ = 0;
};

// Needs a live currentScreen, because the event must carry the SDL id of its window.
void pushClose() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_CLOSE;
  event.window.windowID = SDL_GetWindowID(sdlWindowOf(currentScreen->window));
  SDL_PushEvent(&event);
}

AppSettings smallWindow() {
  AppSettings settings;
  settings.flags = AppFlagVsync;
  settings.width = 64;
  settings.height = 64;
  return settings;
}

class RunLoopTest : public ::testing::Test {
protected:
  // A finished run leaves quitRequested true, so it is cleared on both sides of a test.
  void SetUp() override {
    events.clear();
    quitRequested = false;
  }
  // Input lives until process exit; each run here sets it up afresh.
  void TearDown() override {
    shutdownInput();
    quitRequested = false;
  }
};

TEST_F(RunLoopTest, ClosingTheWindowEndsTheLoopAndShutsDownInOrder) {
  static WitnessSubsystem witness;
  LogCapture log;
  int framesRun = 0;
  std::string title;
  int width = 0;
  int height = 0;
  kestrix::App::run(std::make_unique<ScriptedApp>([&](int frame) {
                      framesRun = frame;
                      SDL_Window* window = sdlWindowOf(currentScreen->window);
                      title = SDL_GetWindowTitle(window);
                      SDL_GetWindowSize(window, &width, &height);
                      if (frame == 3) pushClose();
                    }),
                    smallWindow());

  EXPECT_EQ(framesRun, 3);
  EXPECT_EQ(title, "Halvane");
  EXPECT_EQ(width, 64);
  EXPECT_EQ(height, 64);
  EXPECT_TRUE(quitRequested);
  EXPECT_EQ(currentScreen, nullptr);
  EXPECT_EQ(currentApp, nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"init: screen, level 127", "shutdown: screen, level 127",
                                              "subsystem exit: screen, level 32", "deleted: no screen, level 0"}));
  EXPECT_TRUE(log.contains("init 10: Filehandler Managment\n"));
  EXPECT_TRUE(log.contains("exit 10: Filehandler Managment\n"));
}

TEST_F(RunLoopTest, ABurstOfMessagesIsHandledBeforeTheNextFrame) {
  constexpr int kBurst = 200;
  constexpr UINT kUserMessage = 0x0400;
  int waitingAtFrameTwo = -1;
  kestrix::App::run(std::make_unique<ScriptedApp>([&](int frame) {
                      HWND window = currentScreen->window;
                      if (frame == 1) {
                        for (int i = 0; i < kBurst; ++i) PostMessageW(window, kUserMessage, i, 0);
                        SDL_Event motion{};
                        motion.type = SDL_MOUSEMOTION;
                        motion.motion.windowID = SDL_GetWindowID(sdlWindowOf(window));
                        motion.motion.x = 10;
                        motion.motion.y = 10;
                        SDL_PushEvent(&motion);
                      } else if (frame == 2) {
                        MSG msg{};
                        waitingAtFrameTwo = PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE) ? 1 : 0;
                        waitingAtFrameTwo += SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
                        pushClose();
                      }
                    }),
                    smallWindow());
  EXPECT_EQ(waitingAtFrameTwo, 0);
  EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);  // the motion's WM_SETCURSOR was handled
}

LONGLONG fakeCount = 0;
LONGLONG advancingCount() { return fakeCount += 1'000'000; }  // 1 ms per read

class SlowInitApp : public ScriptedApp {
public:
  using ScriptedApp::ScriptedApp;
  // Does not call the base init, so no init event is recorded. If this jump were counted, the
  // first delta would exceed 10 s and fail the limit of 1 s.
  void init() override { fakeCount += 10'000'000'000; }  // 10 s of loading
};

TEST_F(RunLoopTest, TheFirstFrameStepDoesNotCountInit) {
  setPerformanceCounterSource(advancingCount);
  double firstDelta = -1.0;
  double firstTotal = -1.0;
  kestrix::App::run(std::make_unique<SlowInitApp>([&](int frame) {
                      if (frame == 1) {
                        firstDelta = globalTimer.delta;
                        firstTotal = globalTimer.total;
                        pushClose();
                      }
                    }),
                    smallWindow());
  setPerformanceCounterSource(nullptr);
  EXPECT_GT(firstDelta, 0.0);
  EXPECT_LT(firstDelta, 1.0);
  EXPECT_EQ(firstTotal, firstDelta);
}

// A stop signal ends the run like a closed window, with the conventional exit status.
TEST_F(RunLoopTest, AStopSignalEndsTheRunInShutdownOrderWithItsExitStatus) {
  for (const int signal : {SIGTERM, SIGINT}) {
    events.clear();
    quitRequested = false;
    const int status = kestrix::App::run(std::make_unique<ScriptedApp>([signal](int frame) {
                                           if (frame == 2) std::raise(signal);
                                         }),
                                         smallWindow());
    EXPECT_EQ(status, 128 + signal);
    EXPECT_EQ(events, (std::vector<std::string>{"init: screen, level 127", "shutdown: screen, level 127",
                                                "deleted: no screen, level 0"}));
    shutdownInput();
  }
}

// An application whose init is the given loading, steps and all.
class LoadingApp : public ScriptedApp {
public:
  explicit LoadingApp(std::function<void()> load) : ScriptedApp([](int) { std::_Exit(kFrameRan); }), load_(std::move(load)) {}
  void init() override { load_(); }
  static constexpr int kFrameRan = 3;

private:
  std::function<void()> load_;
};

// A stop signal during the loading ends the program at the end of the step it came in, with the
// conventional status and every line written so far out whole; a second one ends it at once.
TEST_F(RunLoopTest, AStopSignalDuringTheStartUpEndsTheProgramAtTheNextStep) {
  // The children make their own screens.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A line in a full buffer of the error stream: lost if the end did not flush it.
  const auto bufferedLine = [] {
    static char buffer[BUFSIZ];
    std::setvbuf(stderr, buffer, _IOFBF, sizeof buffer);
    std::fputs("written during the loading\n", stderr);
  };
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    const auto signalledStep = [&] {
      bufferedLine();
      std::raise(signal);
      kestrix::startupStepDone("a scene");
      std::_Exit(1);  // the step after must not begin
    };
    EXPECT_EXIT(kestrix::App::run(std::make_unique<LoadingApp>(signalledStep), smallWindow()),
                testing::ExitedWithCode(128 + signal),
                "written during the loading\n(SIGTERM|SIGINT) during the start-up: the program ends with status " +
                    std::to_string(128 + signal));
    // The last step of a loading is the end of the application's init.
    const auto signalledLastStep = [&] { std::raise(signal); };
    EXPECT_EXIT(kestrix::App::run(std::make_unique<LoadingApp>(signalledLastStep), smallWindow()),
                testing::ExitedWithCode(128 + signal), "during the start-up");
  }
  const auto twoSignals = [] {
    std::raise(SIGTERM);
    std::raise(SIGINT);
    std::_Exit(1);
  };
  EXPECT_EXIT(kestrix::App::run(std::make_unique<LoadingApp>(twoSignals), smallWindow()),
              testing::ExitedWithCode(128 + SIGINT), "");
}

TEST_F(RunLoopTest, ClosingTheWindowGivesExitStatusZero) {
  const int status =
      kestrix::App::run(std::make_unique<ScriptedApp>([](int frame) { if (frame == 1) pushClose(); }), smallWindow());
  EXPECT_EQ(status, 0);
}

}  // namespace
