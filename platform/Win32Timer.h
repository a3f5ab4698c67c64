#pragma once
// The high-resolution performance counter: nanoseconds of the monotonic clock. Usable before
// main (no SDL needed).

#include "platform/WinTypes.h"

BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// Replaces the clock behind QueryPerformanceCounter (null: the monotonic clock again), so that
// tests can give exact counter values.
using PerformanceCounterSource = LONGLONG (*)();
void setPerformanceCounterSource(PerformanceCounterSource source);
