/*
 * Turns mixing progress and elapsed time into an audible frame number. start resets the clock,
 * report records the audio thread's progress, and heard extrapolates from the latest of these
 * without going backwards.
 */
#include "platform/BassClock.h"

#include <algorithm>

BassClock::BassClock(std::uint32_t rate, bool followsDevice, std::int64_t latencyFrames)
    : rate_(rate), followsDevice_(followsDevice), latency_(latencyFrames) {}

void BassClock::start(std::int64_t frame, std::int64_t nowNs) {
  startFrame_ = frame;
  startNs_ = nowNs;
  reported_ = false;
  mixed_ = frame;
  lastHeard_ = frame;
}

void BassClock::report(std::int64_t mixedFrames, std::int64_t nowNs) {
  reported_ = true;
  mixed_ = mixedFrames;
  reportNs_ = nowNs;
}

std::int64_t BassClock::framesIn(std::int64_t elapsedNs) const {
  // Whole seconds first so that the product cannot overflow.
  const std::int64_t seconds = elapsedNs / 1'000'000'000;
  // At 44100 Hz, 1.5 s gives 44100 + 22050 = 66150 frames.
  const std::int64_t rest = elapsedNs % 1'000'000'000;
  return seconds * rate_ + rest * rate_ / 1'000'000'000;
}

std::int64_t BassClock::heard(std::int64_t nowNs) {
  std::int64_t estimate;
  if (!followsDevice_) {
    estimate = startFrame_ + framesIn(std::max<std::int64_t>(0, nowNs - startNs_));
  } else if (!reported_) {
    estimate = startFrame_;
  } else {
    // Right after a first report of 1024 with latency 2048 this is -1024; lastHeard_ then holds
    // the answer at the start frame.
    estimate = mixed_ - latency_ + framesIn(std::max<std::int64_t>(0, nowNs - reportNs_));
    estimate = std::min(estimate, mixed_);
  }
  lastHeard_ = std::max(lastHeard_, estimate);
  return lastHeard_;
}
