#pragma once
// The Demo as the run loop plays it, timed: how long the start-up took to the end of the first
// frame's render, and how many frames each scene's stretch of the run was given.

#include "production/Demo.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class MeasuredDemo : public Demo {
public:
  using Clock = std::chrono::steady_clock;

  // A stretch of the run during which one scene was current.
  struct Stretch {
    std::int32_t scene = 0;
    double musicStart = 0.0;
    double musicEnd = 0.0;
    std::int64_t frames = 0;
  };

  explicit MeasuredDemo(Clock::time_point processStart) : processStart_(processStart) {}

  void init() override;
  void render() override;
  // Prints measurementReport to the standard output, then shuts the demo down.
  void shutdown() override;

  // Seconds from the process start to the end of Demo::init and of the first render.
  double initSeconds = 0.0;
  double firstFrameSeconds = 0.0;
  std::vector<Stretch> stretches;

private:
  Clock::time_point processStart_;
};

// The start-up times and one line per stretch: scene, music span, frames and frames per second.
std::string measurementReport(const MeasuredDemo& demo);
