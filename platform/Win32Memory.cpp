#include "platform/Win32Memory.h"

#include "platform/Win32Error.h"

#include <sys/sysinfo.h>

#include <cstdint>

namespace {

constexpr DWORD kPercent = 100;

}  // namespace

BOOL GlobalMemoryStatusEx(LPMEMORYSTATUSEX status) {
  if (!status || status->dwLength != sizeof(MEMORYSTATUSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  struct sysinfo info {};
  if (sysinfo(&info) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const DWORDLONG unit = info.mem_unit;
  status->ullTotalPhys = DWORDLONG{info.totalram} * unit;
  status->ullAvailPhys = (DWORDLONG{info.freeram} + DWORDLONG{info.bufferram}) * unit;
  status->ullTotalPageFile = status->ullTotalPhys + DWORDLONG{info.totalswap} * unit;
  status->ullAvailPageFile = status->ullAvailPhys + DWORDLONG{info.freeswap} * unit;
  status->ullTotalVirtual = UINTPTR_MAX;
  status->ullAvailVirtual = UINTPTR_MAX;
  status->ullAvailExtendedVirtual = 0;
  status->dwMemoryLoad =
      status->ullTotalPhys ? static_cast<DWORD>(kPercent - status->ullAvailPhys * kPercent / status->ullTotalPhys) : 0;
  return TRUE;
}
