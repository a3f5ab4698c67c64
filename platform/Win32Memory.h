#pragma once
// The machine's memory, as GlobalMemoryStatusEx reports it. The available physical memory is
// the system's MemAvailable: free memory with the caches it can reclaim.

#include "platform/WinTypes.h"

#include <istream>
#include <optional>

using DWORDLONG = ULONGLONG;

struct MEMORYSTATUSEX {
  DWORD dwLength;  // sizeof(MEMORYSTATUSEX), set by the caller
  DWORD dwMemoryLoad;
  DWORDLONG ullTotalPhys;
  DWORDLONG ullAvailPhys;
  DWORDLONG ullTotalPageFile;
  DWORDLONG ullAvailPageFile;
  DWORDLONG ullTotalVirtual;
  DWORDLONG ullAvailVirtual;
  DWORDLONG ullAvailExtendedVirtual;
};
using LPMEMORYSTATUSEX = MEMORYSTATUSEX*;

// FALSE with ERROR_INVALID_PARAMETER when dwLength is not the record's size.
BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status);

// The MemAvailable line of a /proc/meminfo text, in bytes; none when it is missing or malformed.
std::optional<ULONGLONG> memAvailableBytes(std::istream& meminfo);
