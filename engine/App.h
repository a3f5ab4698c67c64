#pragma once
// The application frame: the application base the run loop drives, and the process-wide state
// of the run.

#include "engine/AppSettings.h"
#include "engine/InputEvents.h"
#include "platform/WinTypes.h"

#include <memory>

namespace kestrix {

class App {
public:
  virtual ~App() = default;
  virtual void init() = 0;
  virtual void update() = 0;
  virtual void render() = 0;
  virtual void shutdown() = 0;
  virtual void onMouse(const MouseEvent& event);
  virtual void onKey(const KeyEvent& event);

  // Runs the application until quit, then deletes it: start-up (console, window class, screen,
  // input, subsystems, init, timers), frames while no message is waiting, shutdown. Gives the
  // quit message's exit code (a stop signal's status), or 0 when the application quit itself.
  static int run(std::unique_ptr<App> app, const AppSettings& settings);
};

// Ends a step of the start-up, marked for StartupTrace. A stop signal that came during the
// start-up ends the program here, with 128 + the signal: between steps nothing is half-done.
void startupStepDone(const char* step);

}  // namespace kestrix

// The application being run; input events go to it.
extern kestrix::App* currentApp;
// The settings given to the run loop; the log reads the console bit.
extern AppSettings appSettings;
// Ends the run loop at its next test; never cleared once set.
extern bool quitRequested;

// The window procedure of the "Halvane" class: WM_DESTROY posts the quit message, the cursor is
// hidden over the client area, everything else gets the default handling.
LRESULT windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
