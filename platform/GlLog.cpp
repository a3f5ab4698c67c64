/*
 * Writes the layer's diagnostics to standard error and turns the GL's error state into readable
 * lines and HRESULTs. Two paths end in glLayerLog: the driver's debug callback, and
 * GlCreationCheck, whose constructor empties the GL's pending errors so that result() sees just
 * those raised after it. Both act on the current context, so one must be current before a check is
 * made or the callback is installed.
 */
#include "platform/GlLog.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

void glLayerLog(const char* format, ...) {
  std::fputs("D3D11: ", stderr);
  va_list args;
  va_start(args, format);
  std::vfprintf(stderr, format, args);
  va_end(args);
  std::fputc('\n', stderr);
  // Flushing pushes the finished line out even if the process dies in the next GL call.
  std::fflush(stderr);
}

std::string glErrorName(GLenum error) {
  switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    case GL_INVALID_FRAMEBUFFER_OPERATION: return "GL_INVALID_FRAMEBUFFER_OPERATION";
    case GL_CONTEXT_LOST: return "GL_CONTEXT_LOST";
    default: {
      char hex[16];
      std::snprintf(hex, sizeof hex, "0x%04X", error);
      return hex;
    }
  }
}

namespace {

// Every error the GL has pending, in the order raised, and none left.
std::vector<GLenum> takeErrors() {
  std::vector<GLenum> errors;
  // glGetError hands out one recorded error per call and clears it, so it is asked until nothing
  // is left.
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) errors.push_back(error);
  return errors;
}

std::string names(const std::vector<GLenum>& errors) {
  std::string text;
  for (const GLenum error : errors) text += (text.empty() ? "" : ", ") + glErrorName(error);
  return text;
}

const char* messageTypeName(GLenum type) {
  switch (type) {
    case GL_DEBUG_TYPE_ERROR: return "error";
    case GL_DEBUG_TYPE_DEPRECATED_BEHAVIOR: return "deprecated behaviour";
    case GL_DEBUG_TYPE_UNDEFINED_BEHAVIOR: return "undefined behaviour";
    case GL_DEBUG_TYPE_PORTABILITY: return "portability";
    case GL_DEBUG_TYPE_PERFORMANCE: return "performance";
    default: return "message";
  }
}

void APIENTRY logDriverMessage(GLenum source, GLenum type, GLuint id, GLenum severity, GLsizei length,
                               const GLchar* message, const void* seen) {
  if (severity == GL_DEBUG_SEVERITY_NOTIFICATION) return;
  // A portability remark comes again for every pipeline or draw that meets it.
  auto* remarks = static_cast<GlDriverRemarks*>(const_cast<void*>(seen));
  // insert() reports false in its second member when the pair is already there. Other message
  // types stop at the first test and never enter the set, so they are logged each time.
  if (type == GL_DEBUG_TYPE_PORTABILITY && !remarks->insert({source, id}).second) return;
  // A negative length means the text ends at a zero. Trailing newlines are then cut because
  // glLayerLog adds its own: "slow\n" with length 5 prints 4 characters.
  std::size_t size = length < 0 ? std::char_traits<char>::length(message) : static_cast<std::size_t>(length);
  while (size > 0 && message[size - 1] == '\n') --size;
  glLayerLog("driver %s: %.*s", messageTypeName(type), static_cast<int>(size), message);
}

}  // namespace

void logDriverMessages(GlDriverRemarks& portabilityRemarks) {
  glEnable(GL_DEBUG_OUTPUT);
  // Synchronous output runs the callback inside the GL call that raised the message, so the set
  // needs no lock and the lines keep the order of the calls.
  glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
  glDebugMessageCallback(logDriverMessage, &portabilityRemarks);
}

GlCreationCheck::GlCreationCheck(const char* call) : call_(call) {
  if (const std::vector<GLenum> earlier = takeErrors(); !earlier.empty())
    glLayerLog("%s: errors left pending by earlier GL calls (not this call's): %s", call_, names(earlier).c_str());
}

HRESULT GlCreationCheck::result() const {
  // Taking the errors also clears them, so a second call reports just what came in between.
  const std::vector<GLenum> errors = takeErrors();
  if (errors.empty()) return S_OK;
  bool outOfMemory = false, refusedArgument = false;
  for (const GLenum error : errors) {
    outOfMemory = outOfMemory || error == GL_OUT_OF_MEMORY;
    refusedArgument = refusedArgument || error == GL_INVALID_VALUE || error == GL_INVALID_ENUM;
  }
  // Running out of memory outranks the rest: GL_INVALID_VALUE together with GL_OUT_OF_MEMORY
  // returns E_OUTOFMEMORY.
  if (outOfMemory) {
    glLayerLog("%s: out of memory (%s)", call_, names(errors).c_str());
    return E_OUTOFMEMORY;
  }
  glLayerLog("%s: the GL refused the call: %s", call_, names(errors).c_str());
  return refusedArgument ? E_INVALIDARG : E_FAIL;
}

void glLabelObject(GLenum identifier, GLuint name, const std::string& label) {
  GLint limit = 0;
  glGetIntegerv(GL_MAX_LABEL_LENGTH, &limit);
  // The limit counts a terminating zero: a label of that many characters is refused.
  const std::size_t longest = limit > 0 ? static_cast<std::size_t>(limit) - 1 : 0;
  // With a limit of 256, a label of 300 characters is cut to 255. The length is passed along, so
  // the cut needs no copy and no terminator.
  const std::size_t length = std::min(label.size(), longest);
  glObjectLabel(identifier, name, static_cast<GLsizei>(length), label.data());
}
