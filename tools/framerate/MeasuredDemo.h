#pragma once
// The Demo as the run loop plays it, timed: the start-up trace from the process start to the
// first presented frame, and how many frames each scene's stretch of the run was given.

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

  // With stopAfterFirstFrame the run ends once the first frame is presented.
  MeasuredDemo(Clock::time_point processStart, bool stopAfterFirstFrame)
      : processStart(processStart), stopAfterFirstFrame_(stopAfterFirstFrame) {}

  void update() override;
  void render() override;
  // Prints measurementReport to the standard output, then shuts the demo down.
  void shutdown() override;

  Clock::time_point processStart;
  std::vector<Stretch> stretches;

private:
  // The first frame was presented when the next frame begins or the loop ends.
  void markFirstPresent();

  bool stopAfterFirstFrame_;
  bool firstPresentMarked_ = false;
};

// The start-up trace, each step with its end and its length in seconds from the process start,
// then one line per stretch: scene, music span, frames and frames per second.
std::string measurementReport(const MeasuredDemo& demo);
