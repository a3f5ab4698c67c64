/*
 * Checks the Win32-style performance counter, debug output and memory status. The counter source
 * and the debug sink are global hooks, so the tests that set them reset them with nullptr before
 * they end. memAvailableBytes is first tried on fixed texts and then reads /proc/meminfo to judge
 * the live memory record.
 */
#include "platform/Win32Debug.h"
#include "platform/Win32Error.h"
#include "platform/Win32Memory.h"
#include "platform/Win32Timer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace {

LONGLONG fixedCount() { return 12345; }

TEST(Win32TimerTest, CounterRunsInNanosecondsAndCanBePinned) {
  LARGE_INTEGER frequency{};
  ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
  EXPECT_EQ(frequency.QuadPart, 1'000'000'000);

  LARGE_INTEGER first{};
  LARGE_INTEGER second{};
  QueryPerformanceCounter(&first);
  QueryPerformanceCounter(&second);
  // Two readings may fall on the same count, so equal values are allowed; only a step backwards
  // fails.
  EXPECT_GE(second.QuadPart, first.QuadPart);

  setPerformanceCounterSource(fixedCount);
  QueryPerformanceCounter(&first);
  EXPECT_EQ(first.QuadPart, 12345);
  // A null source brings back the running counter, seen by its no longer giving the pinned 12345.
  setPerformanceCounterSource(nullptr);
  QueryPerformanceCounter(&second);
  EXPECT_NE(second.QuadPart, 12345);
}

// At namespace scope because the sink is a plain function and cannot capture a local. Pieces are
// joined with nothing between them, so the final comparison also shows that no "unseen" text and
// no added line break got in.
std::string debugText;
void collect(const char* text) { debugText += text; }

TEST(Win32DebugTest, DebuggerOutputReachesOnlyASetSink) {
  OutputDebugStringA("unseen");
  // The setter returns the sink it replaces: none here, and collect when it is removed below.
  EXPECT_EQ(setDebugOutputSink(collect), nullptr);
  OutputDebugStringA("seen ");
  OutputDebugStringA("twice");
  EXPECT_EQ(setDebugOutputSink(nullptr), collect);
  OutputDebugStringA("unseen");
  EXPECT_EQ(debugText, "seen twice");
}

TEST(Win32MemoryTest, TheMachinesMemoryIsReportedForARecordOfTheRightSize) {
  // The record starts zeroed, so its dwLength is 0 and the call refuses it. The caller has to fill
  // in the size first.
  MEMORYSTATUSEX status{};
  EXPECT_FALSE(GlobalMemoryStatusEx(&status));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  EXPECT_GT(status.ullTotalPhys, 0u);
  EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
  EXPECT_LE(status.dwMemoryLoad, 100u);
}

// The figure is in kB and is multiplied by 1024. A reported 0 is a real value, while a missing
// field, a missing number, another unit or a negative number gives no value at all. The field name
// must match whole, so MemAvailableX does not count.
TEST(Win32MemoryTest, TheAvailableMemoryIsTheSystemsMemAvailable) {
  const struct {
    const char* meminfo;
    std::optional<ULONGLONG> bytes;
  } cases[] = {
      {"MemTotal:       32768000 kB\nMemFree:          1000000 kB\nMemAvailable:   20000000 kB\nBuffers: 5 kB\n",
       ULONGLONG{20000000} * 1024},
      {"MemAvailable: 0 kB\n", ULONGLONG{0}},
      {"MemTotal: 1000 kB\nMemFree: 10 kB\n", std::nullopt},
      {"MemAvailable:\n", std::nullopt},
      {"MemAvailable: 12 MB\n", std::nullopt},
      {"MemAvailable: -5 kB\n", std::nullopt},
      {"MemAvailable: 18014398509481984 kB\n", std::nullopt},  // 2^54 KiB: more bytes than 64 bits hold
      {"MemAvailableX: 5 kB\n", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.meminfo);
    std::istringstream text(c.meminfo);
    EXPECT_EQ(memAvailableBytes(text), c.bytes);
  }
  // The record reports the system's own, which moves with the caches and other processes.
  std::ifstream meminfo("/proc/meminfo");
  const std::optional<ULONGLONG> system = memAvailableBytes(meminfo);
  ASSERT_TRUE(system.has_value());
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  constexpr ULONGLONG kDrift = ULONGLONG{1} << 30;
  // The values are unsigned, so the smaller is taken from the larger; the plain difference could
  // wrap round to a huge number. The two readings come from different moments, hence a tolerance
  // of 1 GiB instead of equality.
  EXPECT_LT(status.ullAvailPhys > *system ? status.ullAvailPhys - *system : *system - status.ullAvailPhys, kDrift);
}

}  // namespace
