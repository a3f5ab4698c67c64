#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

void logRaw(const char* text) {
  std::fputs(text, stderr);
}

void logLine(const char* format, ...) {
  char buffer[8192];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  std::fprintf(stderr, "%s\n", buffer);
}

void logText(const char* format, ...) {
  char buffer[4096];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  logRaw(buffer);
}

namespace kestrix {

void fatalError(const char* message) {
  logText("Fatal error: %s\n", message);
  std::exit(EXIT_FAILURE);
}

void programmingError(const char* what, const char* file, int line) {
  logLine("Programming error: %s (%s:%d)", what, file, line);
  std::abort();
}

}  // namespace kestrix
