/*
 * Reads the time through a replaceable function pointer and stores it as the count. The reported
 * frequency is fixed at 1,000,000,000, so a replacement source must count in nanoseconds too.
 */
#include "platform/Win32Timer.h"

#include "platform/Win32Error.h"

#include <ctime>

namespace {

constexpr LONGLONG kCountsPerSecond = 1'000'000'000;

LONGLONG monotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // The cast makes the product 64-bit: 2 s and 5 ns give 2,000,000,005.
  return static_cast<LONGLONG>(now.tv_sec) * kCountsPerSecond + now.tv_nsec;
}

PerformanceCounterSource counterSource = monotonicNanoseconds;

}  // namespace

BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (!count) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  count->QuadPart = counterSource();
  return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (!frequency) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  frequency->QuadPart = kCountsPerSecond;
  return TRUE;
}

void setPerformanceCounterSource(PerformanceCounterSource source) {
  counterSource = source ? source : monotonicNanoseconds;
}
