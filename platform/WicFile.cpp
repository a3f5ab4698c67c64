/*
 * Opens a file, learns its size, then reads and seeks on that one handle, turning failed Win32
 * calls into HRESULTs. open has to succeed before read or seek. Both work on the handle's file
 * position, so a read continues where the previous read or seek ended.
 */
#include "platform/WicFile.h"

#include "platform/Win32Error.h"

#include <algorithm>

namespace {

HRESULT lastError() {
  // A zero error code would convert to S_OK and make a failure look like success, so it is
  // replaced.
  const DWORD error = GetLastError();
  return HRESULT_FROM_WIN32(error ? error : ERROR_NOT_SUPPORTED);
}

}  // namespace

WicFile::~WicFile() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

HRESULT WicFile::open(LPCWSTR path) {
  const HANDLE handle = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return lastError();
  FILE_STANDARD_INFO standard{};
  if (!GetFileInformationByHandleEx(handle, FileStandardInfo, &standard, sizeof standard)) {
    // The error is fetched before CloseHandle, which may overwrite it.
    const HRESULT result = lastError();
    CloseHandle(handle);
    return result;
  }
  // The members change only once both calls have succeeded, so a failed open leaves the object as
  // it was.
  handle_ = handle;
  size_ = static_cast<std::uint64_t>(standard.EndOfFile.QuadPart);
  return S_OK;
}

HRESULT WicFile::read(void* buffer, std::uint64_t count, std::uint64_t& got) {
  got = 0;
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (got < count) {
    // ReadFile takes a 32-bit count, so large requests go in pieces of at most 1 GiB: 2.5 GiB
    // becomes 1, 1 and 0.5.
    const DWORD chunk = static_cast<DWORD>(std::min<std::uint64_t>(count - got, 0x40000000u));
    DWORD read = 0;
    if (!ReadFile(handle_, out + got, chunk, &read, nullptr)) return lastError();
    got += read;
    // A short piece means the end of the file. That is still S_OK, and the caller has to compare
    // got with count.
    if (read < chunk) break;
  }
  return S_OK;
}

HRESULT WicFile::seek(std::uint64_t offset) {
  LARGE_INTEGER distance;
  distance.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(handle_, distance, nullptr, FILE_BEGIN)) return lastError();
  return S_OK;
}
