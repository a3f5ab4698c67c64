/*
 * Starts the program, runs its loop and takes it down again. The loop handles one waiting window
 * message per pass and draws a frame when there is none. Destroying the window posts a quit
 * message, which ends the loop with its exit code; setting quitRequested ends it too. The global
 * pointers and settings are filled in before the screen and input are made.
 */
#include "engine/App.h"

#include "engine/Adapter.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/StartupTrace.h"
#include "engine/Subsystem.h"
#include "engine/Timer.h"
#include "platform/Dxgi.h"
#include "platform/StopSignals.h"
#include "platform/Win32Console.h"
#include "platform/Win32Cursor.h"
#include "platform/Win32Messages.h"
#include "platform/Win32Window.h"

kestrix::App* currentApp = nullptr;
AppSettings appSettings;
bool quitRequested = false;

namespace kestrix {

void App::onMouse(const MouseEvent&) {}

void App::onKey(const KeyEvent&) {}

namespace {

constexpr std::int32_t kSubsystemsRunning = 0x7f;

void openConsole() {
  AllocConsole();
  std::FILE* console = nullptr;
  // Points stdout at the new console, so ordinary printing appears there.
  freopen_s(&console, "CONOUT$", "w", stdout);
}

void registerWindowClass() {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.lpszClassName = u"Halvane";
  RegisterClassW(&windowClass);
}

void runFrame(App& app) {
  // Timers and input are brought up to date first, so update() and render() work with this frame's
  // values.
  globalTimer.tick();
  sceneTimer.tick();
  pollKeyboard();
  pollMouse();
  KX_CHECK(currentScreen != nullptr && currentAdapter != nullptr, "a frame without a screen or adapter");
  app.update();
  // Unbinds all pipeline state, so render() has to bind whatever it draws with; nothing set in
  // update() or the previous frame carries over.
  currentAdapter->immediateContext->ClearState();
  app.render();
  // 1 waits for the next vertical blank, 0 presents at once.
  const UINT syncInterval = (currentScreen->settings.flags & AppFlagVsync) ? 1 : 0;
  currentScreen->swapChain->Present(syncInterval, 0);
}

}  // namespace

int App::run(std::unique_ptr<App> app, const AppSettings& settings) {
  currentApp = app.get();
  appSettings = settings;
  if (appSettings.flags & AppFlagConsole) openConsole();
  registerWindowClass();
  auto screen = std::make_unique<Screen>(settings);
  startupStepDone("window, device and screen");
  initInput(GetModuleHandleW(nullptr), screen.get());
  startupStepDone("input");
  Subsystem::setGlobalLevel(kSubsystemsRunning);
  startupStepDone("subsystems");
  app->init();
  endStartupIfStopped();  // the application's init is the last step, marked by the application
  // Reset after init(), so the time spent loading is not counted as running time.
  globalTimer.reset();
  sceneTimer.reset();

  int exitCode = 0;
  while (!quitRequested) {
    MSG msg{};
    if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
      if (msg.message == WM_QUIT) {
        quitRequested = true;
        exitCode = static_cast<int>(msg.wParam);
        break;
      }
      // Goes back for the next message, so the queue is emptied before another frame is drawn.
      continue;
    }
    runFrame(*app);
  }

  // The application shuts down while the device still exists. Its object is deleted after the
  // screen, so whatever it holds that needs the device must be released in shutdown().
  app->shutdown();
  Subsystem::setGlobalLevel(0);
  screen.reset();
  app.reset();
  currentApp = nullptr;
  stopSignalAnswered();
  return exitCode;
}

void startupStepDone(const char* step) {
  // Marked before the stop test, so the finished step is recorded even if the program ends here.
  StartupTrace::mark(step);
  endStartupIfStopped();
}

}  // namespace kestrix

LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      // The 0 travels in the quit message's wParam and becomes the exit code of run().
      PostQuitMessage(0);
      return 0;
    case WM_SETCURSOR:
      if (LOWORD(lParam) == HTCLIENT) {
        SetCursor(nullptr);
        // A nonzero result tells Windows the cursor is settled, which keeps the class cursor from
        // being put back.
        return 1;
      }
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}
