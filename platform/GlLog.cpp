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

namespace {

const char* messageTypeName(GLenum type) {
  switch (type) {
    case GL_DEBUG_TYPE_ERROR: return "error";
    case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: return "deprecated behaviour";
    case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: return "undefined behaviour";
    case GL_DEBUG_TYPE_PERFORMANCE: return "performance";
    default: return "message";
  }
}

void APIENTRY logDriverMessage(GLenum, GLenum type, GLuint, GLenum severity, GLsizei length, const GLchar* message,
                               const void*) {
  // Portability is about OpenGL ES, which the layer does not target.
  if (severity == GL_DEBUG_SEVERITY_NOTIFICATION || type == GL_DEBUG_TYPE_PORTABILITY) return;
  glLayerLog("driver %s: %.*s", messageTypeName(type), static_cast<int>(length), message);
}

}  // namespace

void logDriverMessages() {
  glEnable(GL_DEBUG_OUTPUT);
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  glDebugMessageCallback(logDriverMessage, nullptr);
}
