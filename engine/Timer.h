#pragma once
// A clock on the high-resolution performance counter.

#include <cstdint>

class Timer {
public:
  // All zero but the period, one over the counter frequency.
  Timer();

  // Starts counting again from now; delta is kept.
  void reset();

  // Advances to now: delta is the time since the last tick or reset (never negative), total
  // grows by it.
  void tick();

  double delta = 0.0;
  double total = 0.0;
  double secondsPerCount = 0.0;
  std::int64_t lastCount = 0;
};

// Ticked first each frame: its delta is the frame step, its total the time since the loop began.
extern Timer globalTimer;
// Ticked second each frame and restarted at each scene switch: its total is scene-local time.
extern Timer sceneTimer;
