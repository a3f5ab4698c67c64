#include "platform/GlLog.h"

#include <epoxy/gl.h>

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

bool glOutOfMemory(const char* call) {
  bool outOfMemory = false;
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError())
    outOfMemory = outOfMemory || error == GL_OUT_OF_MEMORY;
  if (outOfMemory) glLayerLog("%s: out of memory", call);
  return outOfMemory;
}
