/*
 * Ends the process through exit, so the callers' local destructors do not run.
 */
#include "tools/toolsupport/ToolError.h"

#include <cstdio>
#include <cstdlib>

namespace datagen {

void toolFailure(const std::string& message) {
  std::fprintf(stderr, "error: %s\n", message.c_str());
  std::exit(1);
}

}  // namespace datagen
