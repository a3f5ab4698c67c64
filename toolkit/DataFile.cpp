/*
 * Loads a whole file into a byte vector with a single read, leaving the vector empty on failure.
 */
#include "toolkit/DataFile.h"

#include "engine/File.h"
#include "engine/Log.h"

bool readDataFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::unique_ptr<FileRef> ref = openFile(path);
  if (!ref) return false;
  const std::int64_t size = ref->file->size;
  // The limit is exclusive: a file of exactly kMaxFileRead bytes is already refused.
  if (size < 0 || static_cast<std::uint64_t>(size) >= kMaxFileRead) {
    logLine("File too large <%s>", path.c_str());
    return false;
  }
  bytes.resize(static_cast<std::size_t>(size));
  const bool read = readFile(ref.get(), bytes.data(), bytes.size());
  ref.reset();
  if (!read) {
    logLine("Failed to read file <%s>", path.c_str());
    bytes.clear();
    return false;
  }
  return true;
}
