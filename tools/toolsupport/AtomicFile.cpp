/*
 * Writes a whole file by way of a temporary one, removing the temporary if writing, closing or
 * renaming fails.
 */
#include "tools/toolsupport/AtomicFile.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/toolsupport/ToolError.h"

namespace datagen {

void writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::path target(path);
  std::error_code error;
  if (target.has_parent_path()) {
    std::filesystem::create_directories(target.parent_path(), error);
    if (error) toolFailure("cannot create folder for " + path + ": " + error.message());
  }
  // Shares the target's folder because a rename is atomic only within one filesystem.
  std::string temporary = path + ".tmp" + std::to_string(static_cast<long>(getpid()));
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) toolFailure("cannot open " + temporary + " for writing");
  bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing flushes buffered bytes, so a full disk may show up only here. It runs even after a
  // short write, to release the handle.
  bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    std::remove(temporary.c_str());
    toolFailure("cannot write " + temporary);
  }
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::remove(temporary.c_str());
    toolFailure("cannot rename " + temporary + " to " + path + ": " + error.message());
  }
}

}  // namespace datagen
