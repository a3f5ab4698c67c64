/*
 * Implements read-only Win32 file calls on POSIX descriptors. There is no handle table: a handle
 * is the descriptor in disguise, and each call unpacks it with descriptorOf before using it.
 * Failures leave their reason in the thread's last error, mostly translated from errno.
 */
#include "platform/Win32Files.h"

#include "platform/Utf16.h"
#include "platform/Win32Error.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file handle is its descriptor plus one, so that no valid handle is null.
HANDLE handleOf(int fd) {
  // Descriptor 0 becomes 1, so it cannot be mistaken for a null handle.
  return reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(fd) + 1);
}

// Gives -1 for anything that cannot be a descriptor: null becomes -1 and INVALID_HANDLE_VALUE
// becomes -2, both below zero. The upper bound keeps the cast within int.
int descriptorOf(HANDLE handle) {
  const auto value = reinterpret_cast<LONG_PTR>(handle) - 1;
  return value >= 0 && value <= 0x7FFFFFFF ? static_cast<int>(value) : -1;
}

// Call it straight after the failing call, before anything else can change errno.
BOOL failWithErrno() {
  SetLastError(win32ErrorFromErrno(errno));
  return FALSE;
}

bool statOf(HANDLE file, struct stat& info) {
  const int fd = descriptorOf(file);
  if (fd < 0) {
    // Set by hand so that callers can use failWithErrno for a bad handle too; it becomes
    // ERROR_INVALID_HANDLE.
    errno = EBADF;
    return false;
  }
  return fstat(fd, &info) == 0;
}

}  // namespace

HANDLE CreateFileW(LPCWSTR fileName, DWORD desiredAccess, DWORD, LPSECURITY_ATTRIBUTES, DWORD creationDisposition,
                   DWORD flagsAndAttributes, HANDLE) {
  if (!fileName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  if (desiredAccess != GENERIC_READ || creationDisposition != OPEN_EXISTING) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return INVALID_HANDLE_VALUE;
  }
  auto path = utf16ToUtf8(fileName);
  if (!path || path->empty()) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_HANDLE_VALUE;
  }
  // Works on bytes because UTF-8 never uses the backslash byte inside a longer character.
  std::replace(path->begin(), path->end(), '\\', '/');

  int fd = -1;
  do {
    fd = open(path->c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    failWithErrno();
    return INVALID_HANDLE_VALUE;
  }
  struct stat info{};
  // Opening a directory read-only succeeds on Linux, so it has to be refused here.
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    // info starts zeroed, so a failed fstat is not taken for a directory. The error is recorded
    // before close can change errno.
    SetLastError(S_ISDIR(info.st_mode) ? ERROR_ACCESS_DENIED : win32ErrorFromErrno(errno));
    close(fd);
    return INVALID_HANDLE_VALUE;
  }
  // Only a hint to the kernel, so its result is ignored; length 0 means up to the end of the file.
  if (flagsAndAttributes & FILE_FLAG_SEQUENTIAL_SCAN) posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  return handleOf(fd);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPOVERLAPPED) {
  if (bytesRead) *bytesRead = 0;
  const int fd = descriptorOf(file);
  if (fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!buffer && bytesToRead > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto* out = static_cast<char*>(buffer);
  DWORD total = 0;
  // read may deliver less than asked, so it is repeated until the request is met or the file ends.
  // Asking for 10 bytes with 6 left reads 6, then 0, and returns TRUE with a count of 6.
  while (total < bytesToRead) {
    const ssize_t got = read(fd, out + total, bytesToRead - total);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return failWithErrno();
    if (got == 0) break;
    total += static_cast<DWORD>(got);
    // Updated on each round, so an error midway still reports the bytes already delivered.
    if (bytesRead) *bytesRead = total;
  }
  return TRUE;
}

BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size) {
  struct stat info{};
  if (!size) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!statOf(file, info)) return failWithErrno();
  size->QuadPart = info.st_size;
  return TRUE;
}

BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, PLARGE_INTEGER newPosition, DWORD moveMethod) {
  const int fd = descriptorOf(file);
  if (fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  int whence = SEEK_SET;
  switch (moveMethod) {
    case FILE_BEGIN: whence = SEEK_SET; break;
    case FILE_CURRENT: whence = SEEK_CUR; break;
    case FILE_END: whence = SEEK_END; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return FALSE;
  }
  const off_t position = lseek(fd, distance.QuadPart, whence);
  if (position < 0) {
    // whence is known to be valid here, so EINVAL points to a position before the start of the
    // file, such as -10 from FILE_BEGIN.
    SetLastError(errno == EINVAL ? ERROR_NEGATIVE_SEEK : win32ErrorFromErrno(errno));
    return FALSE;
  }
  if (newPosition) newPosition->QuadPart = position;
  return TRUE;
}

BOOL GetFileInformationByHandleEx(HANDLE file, FILE_INFO_BY_HANDLE_CLASS infoClass, LPVOID info, DWORD infoSize) {
  if (infoClass != FileStandardInfo) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  if (!info || infoSize < sizeof(FILE_STANDARD_INFO)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct stat status{};
  if (!statOf(file, status)) return failWithErrno();
  FILE_STANDARD_INFO standard{};
  // st_blocks counts units of 512 bytes whatever the file system's block size: 8 blocks are 4096
  // bytes.
  standard.AllocationSize.QuadPart = static_cast<LONGLONG>(status.st_blocks) * 512;
  standard.EndOfFile.QuadPart = status.st_size;
  standard.NumberOfLinks = static_cast<DWORD>(status.st_nlink);
  standard.Directory = S_ISDIR(status.st_mode) ? 1 : 0;
  *static_cast<FILE_STANDARD_INFO*>(info) = standard;
  return TRUE;
}

// The handle must not be used afterwards: the next open may get the same descriptor number, and
// the old handle would then refer to that file.
BOOL CloseHandle(HANDLE object) {
  const int fd = descriptorOf(object);
  if (fd < 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (close(fd) != 0) return failWithErrno();
  return TRUE;
}
