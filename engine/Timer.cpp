/*
 * Turns differences between performance counter readings into seconds; reset must come before the
 * first tick, or that delta is measured from a count of zero.
 */
#include "engine/Timer.h"

#include "platform/Win32Timer.h"

Timer globalTimer;
Timer sceneTimer;

namespace {

std::int64_t readCounter() {
  LARGE_INTEGER count{};
  QueryPerformanceCounter(&count);
  return count.QuadPart;
}

}  // namespace

Timer::Timer() {
  LARGE_INTEGER frequency{};
  QueryPerformanceFrequency(&frequency);
  secondsPerCount = 1.0 / static_cast<double>(frequency.QuadPart);
}

void Timer::reset() {
  lastCount = readCounter();
  total = 0.0;
}

void Timer::tick() {
  const std::int64_t now = readCounter();
  delta = static_cast<double>(now - lastCount) * secondsPerCount;
  total += delta;
  lastCount = now;
  // The negated test also turns a NaN delta into zero.
  if (!(delta > 0.0)) delta = 0.0;
}
