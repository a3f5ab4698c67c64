#pragma once
// Diagnostics of the device layer: one line on the standard error stream, like a debug layer's
// message. Calls that fail also return their failure code.

#include "platform/WinTypes.h"

#include <epoxy/gl.h>

#include <set>
#include <string>
#include <utility>

void glLayerLog(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "GL_INVALID_VALUE" and the like; the number in hex for an error outside the core list.
std::string glErrorName(GLenum error);

// The driver messages of the current context, all but notifications, into the layer's log as
// each is raised. Remarks on portability are logged once for each message the driver has (its
// source and id): the set keeps the ones seen and must outlive the context's use.
using GlDriverRemarks = std::set<std::pair<GLenum, GLuint>>;
void logDriverMessages(GlDriverRemarks& portabilityRemarks);

// Brackets a call that makes GL storage (a texture's or a buffer's). Made before the call, it
// logs the errors the GL already had pending as earlier calls', not this one's.
class GlCreationCheck {
public:
  explicit GlCreationCheck(const char* call);

  // The call's outcome from the errors raised since the check was made (or last asked): S_OK
  // for none, E_OUTOFMEMORY when the driver ran out of memory, E_INVALIDARG when it refused a
  // value or an enum, E_FAIL for any other. A failure is logged in one line naming the call and
  // the errors.
  HRESULT result() const;

private:
  const char* call_;
};

// Labels the object, the label cut to what the GL takes.
void glLabelObject(GLenum identifier, GLuint name, const std::string& label);
