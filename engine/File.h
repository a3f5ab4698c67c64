#pragma once
// Reading data files through the file-handler stack, newest handler first. Files can be opened
// only while the file-handler subsystem runs.

#include "platform/WinTypes.h"

#include <cstdint>
#include <memory>
#include <string>

enum FileMode : std::uint32_t {
  FileModeRead = 1,
  FileModeReadRandom = 2,
  FileModeWrite = 3,
  FileModeWriteAppend = 4,
  FileModeReadWrite = 5,
};

// Names of the modes in log lines, indexed by mode - 1.
extern const char* const fileModeNames[5];
const char* fileModeName(FileMode mode);

struct File {
  HANDLE handle;
  FileMode mode;
  bool open;
  bool good;              // cleared by a failed or short read or size query; never set again
  std::int64_t size;      // bytes at opening
  std::int64_t position;  // bytes read so far
};

// Owns one open File (or none) and closes it when it goes.
struct FileRef {
  FileRef() = default;
  explicit FileRef(std::unique_ptr<File> opened) : file(std::move(opened)) {}
  ~FileRef();
  FileRef(const FileRef&) = delete;
  FileRef& operator=(const FileRef&) = delete;

  std::unique_ptr<File> file;
};

// Reads of this many bytes or more at once are a programming error.
constexpr std::uint64_t kMaxFileRead = 0x7FFFFFFF;

// The first handler that opens the UTF-8 path, or null after "File not Found <%s>" (or, when
// the file is there but cannot be read, "File not readable <%s>: <reason>").
std::unique_ptr<FileRef> openFile(const std::string& path);

// Reads count bytes; a failed or short read clears good. Returns good.
bool readFile(FileRef* ref, void* buffer, std::uint64_t count);

// The whole file as text with CR LF turned into LF, without a UTF-8 byte-order mark and cut at
// the first zero byte; empty for a missing, unreadable, too large or UTF-16 file.
std::string readTextFile(const std::string& path);
