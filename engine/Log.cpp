#include "engine/Log.h"

#include "engine/App.h"
#include "platform/Win32Debug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr char kTruncatedMarker[] = "...[truncated]";

bool (*fullscreenTest)() = nullptr;
void (*fullscreenLeave)() = nullptr;

// Writes a piece of text unchanged to wherever the log goes.
void writeToLog(const char* text) {
  if (appSettings.flags & AppFlagConsole) {
    std::fputs(text, stdout);
    return;
  }
  OutputDebugStringA(text);
  std::fputs(text, stderr);
  std::fflush(stderr);
}

// printf-style formatting into a fixed buffer; text that does not fit is cut and marked.
template <std::size_t N>
void formatInto(char (&buffer)[N], const char* format, va_list args) {
  static_assert(N > sizeof kTruncatedMarker);
  const int length = std::vsnprintf(buffer, N, format, args);
  KX_CHECK(length >= 0, "log message cannot be formatted");
  // vsnprintf returns the length the full text would have had. On a cut, the marker and its
  // terminator overwrite the last 15 bytes, leaving 8177 characters of message in logLine's
  // buffer.
  if (static_cast<std::size_t>(length) >= N) {
    std::memcpy(buffer + N - sizeof kTruncatedMarker, kTruncatedMarker, sizeof kTruncatedMarker);
  }
}

}  // namespace

void logRaw(const char* text) {
  writeToLog(text);
}

void logLine(const char* format, ...) {
  char buffer[8192];
  va_list args;
  va_start(args, format);
  formatInto(buffer, format, args);
  va_end(args);
  writeToLog(buffer);
  writeToLog("\n");
}

void logText(const char* format, ...) {
  char buffer[4096];
  va_list args;
  va_start(args, format);
  formatInto(buffer, format, args);
  va_end(args);
  writeToLog(buffer);
}

namespace kestrix {

void fatalError(const char* message) {
  static bool ending = false;
  logLine("Fatal error: %s\n", message);
  if (!ending) {
    ending = true;
    if (fullscreenTest && fullscreenLeave && fullscreenTest()) fullscreenLeave();
  }
  std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
  // The program ends here without unwinding: what is still in use stays reachable, so whatever
  // the leak checker finds was lost before the error.
  __lsan_do_leak_check();
#endif
  std::_Exit(EXIT_FAILURE);
}

void programmingError(const char* what, const char* file, int line) {
  char message[1024];
  std::snprintf(message, sizeof message, "Programming error: %s (%s:%d)", what, file, line);
  fatalError(message);
}

void setFullscreenExitHook(bool (*isFullscreen)(), void (*leaveFullscreen)()) {
  fullscreenTest = isFullscreen;
  fullscreenLeave = leaveFullscreen;
}

}  // namespace kestrix
