#include "platform/Win32Debug.h"
#include "platform/Win32Error.h"
#include "platform/Win32Memory.h"
#include "platform/Win32Timer.h"

#include <gtest/gtest.h>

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
  EXPECT_GE(second.QuadPart, first.QuadPart);

  setPerformanceCounterSource(fixedCount);
  QueryPerformanceCounter(&first);
  EXPECT_EQ(first.QuadPart, 12345);
  setPerformanceCounterSource(nullptr);
  QueryPerformanceCounter(&second);
  EXPECT_NE(second.QuadPart, 12345);
}

std::string debugText;
void collect(const char* text) { debugText += text; }

TEST(Win32DebugTest, DebuggerOutputReachesOnlyASetSink) {
  OutputDebugStringA("unseen");
  EXPECT_EQ(setDebugOutputSink(collect), nullptr);
  OutputDebugStringA("seen ");
  OutputDebugStringA("twice");
  EXPECT_EQ(setDebugOutputSink(nullptr), collect);
  OutputDebugStringA("unseen");
  EXPECT_EQ(debugText, "seen twice");
}

TEST(Win32MemoryTest, TheMachinesMemoryIsReportedForARecordOfTheRightSize) {
  MEMORYSTATUSEX status{};
  EXPECT_FALSE(GlobalMemoryStatusEx(&status));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  status.dwLength = sizeof status;
  ASSERT_TRUE(GlobalMemoryStatusEx(&status));
  EXPECT_GT(status.ullTotalPhys, 0u);
  EXPECT_LE(status.ullAvailPhys, status.ullTotalPhys);
  EXPECT_LE(status.dwMemoryLoad, 100u);
}

}  // namespace
