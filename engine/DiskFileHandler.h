#pragma once
// Opens files for reading from the disk, relative to the working directory.

#include "engine/File.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

class DiskFileHandler {
public:
  // A new FileRef, or null after "Failed to open file <%s> for %s" with the reason as the last
  // error.
  std::unique_ptr<FileRef> open(const std::string& path);
};

// The UTF-16 form of a UTF-8 path with every '/' turned into '\'; none for invalid UTF-8.
std::optional<std::u16string> diskPathOf(std::string_view path);
