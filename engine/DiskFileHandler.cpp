/*
 * Opens disk files for reading from UTF-8 paths and wraps the handle with its size in a FileRef.
 * diskPathOf converts the path, and open logs the outcome and returns null on failure.
 */
#include "engine/DiskFileHandler.h"

#include "engine/Log.h"
#include "platform/Utf16.h"
#include "platform/Win32Error.h"
#include "platform/Win32Files.h"

#include <algorithm>

// Stays empty when the conversion fails.
std::optional<std::u16string> diskPathOf(std::string_view path) {
  auto wide = utf8ToUtf16(path);
  if (wide) std::replace(wide->begin(), wide->end(), u'/', u'\\');
  return wide;
}

std::unique_ptr<FileRef> DiskFileHandler::open(const std::string& path) {
  const auto widePath = diskPathOf(path);
  const HANDLE handle = widePath ? CreateFileW(widePath->c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                               OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr)
                                 : INVALID_HANDLE_VALUE;
  if (handle == INVALID_HANDLE_VALUE) {
    // Read before logging, which may change the last error, and set again afterwards so the caller
    // sees the cause.
    const DWORD error = widePath ? GetLastError() : ERROR_NO_UNICODE_TRANSLATION;
    logLine("Failed to open file <%s> for %s", path.c_str(), fileModeName(FileModeRead));
    SetLastError(error);
    return nullptr;
  }
  logLine("Open file <%s> for %s", path.c_str(), fileModeName(FileModeRead));
  auto file = std::make_unique<File>(File{handle, FileModeRead, true, true, 0, 0});
  LARGE_INTEGER size{};
  if (GetFileSizeEx(handle, &size)) {
    file->size = size.QuadPart;
  } else {
    // A failed size query still returns a file, marked not good with size 0.
    file->good = false;
  }
  return std::make_unique<FileRef>(std::move(file));
}
