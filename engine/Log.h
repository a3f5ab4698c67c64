#pragma once
// The program's one log sink: formatted lines to the console when it is open, else to the
// debugger channel and the standard error stream. A message longer than its buffer (8191
// characters for logLine, 4095 for logText) is cut to the buffer and ends in "...[truncated]".

void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logText(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logRaw(const char* text);

namespace kestrix {

// Logs "Fatal error: <message>", gives a fullscreen display back and ends the process with a
// non-zero exit code.
[[noreturn]] void fatalError(const char* message);

// A broken internal assumption: a fatal error naming what failed and where. Stays on in
// release builds.
[[noreturn]] void programmingError(const char* what, const char* file, int line);

// How fatalError leaves fullscreen: isFullscreen tells whether the display has to be given back,
// leaveFullscreen does it. Null functions remove the hook.
void setFullscreenExitHook(bool (*isFullscreen)(), void (*leaveFullscreen)());

}  // namespace kestrix

#define KX_CHECK(condition, what) \
  ((condition) ? static_cast<void>(0) : ::kestrix::programmingError((what), __FILE__, __LINE__))
