#pragma once
// The program's one log sink: formatted lines to the console when it is open, else to the
// debugger channel and the standard error stream.

void logLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logText(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logRaw(const char* text);

namespace kestrix {

// Logs "Fatal error: <message>" and ends the process with a non-zero exit code.
[[noreturn]] void fatalError(const char* message);

// A broken internal assumption: logs what failed and where, then ends the process. Stays on in
// release builds.
[[noreturn]] void programmingError(const char* what, const char* file, int line);

}  // namespace kestrix

#define KX_CHECK(condition, what) \
  ((condition) ? static_cast<void>(0) : ::kestrix::programmingError((what), __FILE__, __LINE__))
