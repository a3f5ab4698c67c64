/*
 * Writes one prefixed, printf-formatted line to standard error and flushes it at once.
 */
#include "platform/GlLog.h"

#include <cstdarg>
#include <cstdio>

void glLayerLog(const char* format, ...) {
  std::fputs("D3D11: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}
