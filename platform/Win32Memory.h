#pragma once
// The machine's memory, as GlobalMemoryStatusEx reports it.

#include "platform/WinTypes.h"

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
