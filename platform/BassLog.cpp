/*
 * Formats one line per call, cut at 1023 characters, and sends it to stderr.
 */
#include "platform/BassLog.h"

#include <cstdarg>
#include <cstdio>

void bassLog(const char* format, ...) {
  char line[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::fprintf(stderr, "audio: %s\n", line);
}
