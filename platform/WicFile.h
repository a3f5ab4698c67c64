#pragma once
// One file opened for sequential reading through the Win32 file calls, closed when the object
// goes; failures are HRESULTs of the calling thread's last Win32 error. The image decoders read
// their files through it.

#include "platform/Win32Files.h"
#include "platform/WinTypes.h"

#include <cstdint>

class WicFile {
public:
  WicFile() = default;
  ~WicFile();
  WicFile(const WicFile&) = delete;
  WicFile& operator=(const WicFile&) = delete;

  // Opens an existing file (shared read, sequential scan) and queries its size.
  HRESULT open(LPCWSTR path);
  std::uint64_t size() const { return size_; }
  // Reads up to count bytes; got is less only at the end of the file.
  HRESULT read(void* buffer, std::uint64_t count, std::uint64_t& got);
  HRESULT seek(std::uint64_t offset);

private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::uint64_t size_ = 0;
};
