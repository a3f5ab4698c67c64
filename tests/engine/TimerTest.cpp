/*
 * Steps a Timer through reset and tick against a fake counter that moves only when a test changes
 * fakeCount. The fixture installs it before each test and removes it afterwards.
 */
#include "engine/Timer.h"
#include "platform/Win32Timer.h"

#include <gtest/gtest.h>

namespace {

LONGLONG fakeCount = 0;
LONGLONG readFakeCount() { return fakeCount; }

class TimerTest : public ::testing::Test {
protected:
  void SetUp() override { setPerformanceCounterSource(readFakeCount); }
  void TearDown() override { setPerformanceCounterSource(nullptr); }
};

// One count is a nanosecond here, as secondsPerCount is 1e-9.
constexpr LONGLONG kMillisecond = 1'000'000;

TEST_F(TimerTest, TicksAccumulateAndResetRestartsTotal) {
  Timer timer;
  EXPECT_DOUBLE_EQ(timer.secondsPerCount, 1e-9);
  fakeCount = 1000 * kMillisecond;
  timer.reset();
  EXPECT_EQ(timer.lastCount, fakeCount);

  fakeCount += 16 * kMillisecond;
  timer.tick();
  EXPECT_DOUBLE_EQ(timer.delta, 0.016);
  fakeCount += 4 * kMillisecond;
  timer.tick();
  EXPECT_DOUBLE_EQ(timer.delta, 0.004);
  EXPECT_DOUBLE_EQ(timer.total, 0.020);

  // Two ticks on the same counter value: no step, no time.
  timer.tick();
  EXPECT_EQ(timer.delta, 0.0);
  EXPECT_DOUBLE_EQ(timer.total, 0.020);

  fakeCount += 500 * kMillisecond;
  timer.reset();
  EXPECT_EQ(timer.total, 0.0);
  EXPECT_EQ(timer.delta, 0.0);  // kept from the last tick
  fakeCount += 10 * kMillisecond;
  timer.tick();
  // Reset moved lastCount forward, so the 500 ms before it are left out; otherwise this would be
  // 0.510.
  EXPECT_DOUBLE_EQ(timer.delta, 0.010);
}

TEST_F(TimerTest, DeltaIsNeverNegative) {
  Timer timer;
  fakeCount = 100 * kMillisecond;
  timer.reset();
  fakeCount -= 5 * kMillisecond;
  // The counter went back 5 ms: delta becomes 0 instead of -0.005, and lastCount follows, so the
  // next step is measured from the lower value.
  timer.tick();
  EXPECT_EQ(timer.delta, 0.0);
  EXPECT_EQ(timer.lastCount, fakeCount);
}

}  // namespace
