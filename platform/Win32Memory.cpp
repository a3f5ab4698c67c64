/*
 * Answers the memory query from two system sources: sysinfo gives the totals, the free swap and a
 * fallback estimate, /proc/meminfo the available memory. The text goes through memAvailableBytes,
 * whose empty result selects the estimate. Later fields are derived from earlier ones, so the
 * physical pair must be filled before the page file and load fields.
 */
#include "platform/Win32Memory.h"

#include "platform/Win32Error.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr DWORD kPercent = 100;
constexpr ULONGLONG kBytesPerKib = 1024;
constexpr ULONGLONG kMostKib = UINT64_MAX / kBytesPerKib;

}  // namespace

std::optional<ULONGLONG> memAvailableBytes(std::istream& meminfo) {
  std::string line;
  while (std::getline(meminfo, line)) {
    std::istringstream fields(line);
    std::string key;
    if (!(fields >> key) || key != "MemAvailable:") continue;
    std::string digits, unit;
    if (!(fields >> digits >> unit) || unit != "kB" || digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return std::nullopt;
    ULONGLONG kib = 0;
    for (const char digit : digits) {
      // Tested before multiplying, so kib never exceeds kMostKib and the final product fits 64
      // bits: 18014398509481983 is accepted, 18014398509481984 gives none.
      if (kib > (kMostKib - static_cast<ULONGLONG>(digit - '0')) / 10) return std::nullopt;
      kib = kib * 10 + static_cast<ULONGLONG>(digit - '0');
    }
    return kib * kBytesPerKib;
  }
  return std::nullopt;
}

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
  // A file that cannot be opened yields no lines, so the parser returns none and the estimate
  // below is used.
  std::ifstream meminfo("/proc/meminfo");
  const std::optional<ULONGLONG> available = memAvailableBytes(meminfo);
  // Without the line (kernels before 3.14): free memory and buffers, the page cache left out.
  status->ullAvailPhys = std::min(
      available.value_or((DWORDLONG{info.freeram} + DWORDLONG{info.bufferram}) * unit), status->ullTotalPhys);
  status->ullTotalPageFile = status->ullTotalPhys + DWORDLONG{info.totalswap} * unit;
  status->ullAvailPageFile = status->ullAvailPhys + DWORDLONG{info.freeswap} * unit;
  status->ullTotalVirtual = UINTPTR_MAX;
  status->ullAvailVirtual = UINTPTR_MAX;
  status->ullAvailExtendedVirtual = 0;
  // Available was capped at total, so the subtraction cannot wrap; 8 GiB with 2 GiB available
  // gives 100 - 25 = 75.
  status->dwMemoryLoad =
      status->ullTotalPhys ? static_cast<DWORD>(kPercent - status->ullAvailPhys * kPercent / status->ullTotalPhys) : 0;
  return TRUE;
}
