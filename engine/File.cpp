/*
 * Asks the handler stack for an open file, reads blocks from it and turns whole files into plain
 * text. readTextFile goes through openFile and readFile, then edits the bytes in memory. The good
 * flag carries failure from one read to the next: once cleared, readFile returns false even if a
 * later read gets all its bytes.
 */
#include "engine/File.h"

#include "engine/DiskFileHandler.h"
#include "engine/ErrorText.h"
#include "engine/FileHandlerSubsystem.h"
#include "engine/Log.h"
#include "platform/Win32Error.h"
#include "platform/Win32Files.h"

#include <cstring>

const char* const fileModeNames[5] = {"read", "readrandom", "write", "writeappend", "readwrite"};

const char* fileModeName(FileMode mode) {
  KX_CHECK(mode >= FileModeRead && mode <= FileModeReadWrite, "file mode outside the table");
  // Modes start at 1, so FileModeReadWrite (5) takes entry 4.
  return fileModeNames[mode - 1];
}

FileRef::~FileRef() {
  if (file) CloseHandle(file->handle);
}

std::unique_ptr<FileRef> openFile(const std::string& path) {
  // With an empty stack no handler sets a reason, so the file counts as not found.
  DWORD error = ERROR_FILE_NOT_FOUND;
  for (auto handler = fileHandlers.rbegin(); handler != fileHandlers.rend(); ++handler) {
    if (std::unique_ptr<FileRef> ref = (*handler)->open(path)) return ref;
    // Fetched at once, before another call can replace it. The handler asked last decides the
    // message.
    error = GetLastError();
  }
  if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_NO_UNICODE_TRANSLATION) {
    logLine("File not Found <%s>", path.c_str());
  } else {
    logLine("File not readable <%s>: %s", path.c_str(), win32ErrorText(error));
  }
  return nullptr;
}

bool readFile(FileRef* ref, void* buffer, std::uint64_t count) {
  KX_CHECK(ref && ref->file, "reading through an empty file ref");
  File& file = *ref->file;
  if (!file.open) {
    file.good = false;
    return false;
  }
  KX_CHECK(count < kMaxFileRead, "file read of 2 GiB or more");
  DWORD bytesRead = 0;
  // ReadFile succeeds at the end of a file with fewer bytes than asked, so the count has to be
  // compared as well.
  if (!ReadFile(file.handle, buffer, static_cast<DWORD>(count), &bytesRead, nullptr) || bytesRead < count) {
    file.good = false;
  }
  file.position += bytesRead;
  return file.good;
}

std::string readTextFile(const std::string& path) {
  std::unique_ptr<FileRef> ref = openFile(path);
  if (!ref) return {};
  const std::int64_t size = ref->file->size;
  if (size < 0 || static_cast<std::uint64_t>(size) >= kMaxFileRead) {
    logLine("File too large <%s>", path.c_str());
    return {};
  }
  std::string text(static_cast<std::size_t>(size), '\0');
  const bool read = readFile(ref.get(), text.data(), text.size());
  // Closes the file before the text is worked on.
  ref.reset();
  if (!read) return {};

  const auto startsWith = [&](const char* mark) {
    const std::size_t length = std::strlen(mark);
    return text.size() >= length && text.compare(0, length, mark) == 0;
  };
  if (startsWith("\xFE\xFF") || startsWith("\xFF\xFE")) {
    logLine("Can not handle UTF16 files <%s>", path.c_str());
    return {};
  }
  if (startsWith("\xEF\xBB\xBF")) text.erase(0, 3);
  text.resize(std::strlen(text.c_str()));

  std::size_t out = 0;
  // Compacts in place, as out cannot overtake in. A CR goes only when an LF follows it: CR CR LF
  // becomes CR LF, and a lone CR stays.
  for (std::size_t in = 0; in < text.size(); ++in) {
    if (text[in] == '\r' && in + 1 < text.size() && text[in + 1] == '\n') continue;
    text[out++] = text[in];
  }
  text.resize(out);
  return text;
}
