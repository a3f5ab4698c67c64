/*
 * Maps console requests onto the controlling terminal, which both functions first probe by opening
 * it.
 */
#include "platform/Win32Console.h"

#include "platform/Win32Error.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr const char* kTerminal = "/dev/tty";

bool terminalAvailable() {
  const int fd = open(kTerminal, O_WRONLY | O_NOCTTY | O_CLOEXEC);
  // The open fails when the process has no controlling terminal, so existing on disk is not
  // enough.
  if (fd < 0) return false;
  close(fd);
  return true;
}

}  // namespace

BOOL AllocConsole() {
  if (terminalAvailable()) return TRUE;
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}

errno_t freopen_s(std::FILE** result, const char* path, const char* mode, std::FILE* stream) {
  if (!path || !mode || !stream) return EINVAL;
  const bool console = std::strcmp(path, "CONOUT$") == 0;
  // Checked beforehand because freopen closes the old stream even when the new open fails.
  if (console && !terminalAvailable()) {
    if (result) *result = nullptr;
    return ENXIO;
  }
  std::FILE* reopened = std::freopen(console ? kTerminal : path, mode, stream);
  if (result) *result = reopened;
  return reopened ? 0 : errno;
}
