#pragma once
// Where a playing channel is heard, in frames since its first sample. Following a device, the
// audio thread reports how far it has mixed after every block; between reports the position
// moves on with the monotonic clock, so it advances smoothly rather than in block steps.
// Without a device the monotonic clock alone moves it.

#include <cstdint>

class BassClock {
public:
  // latencyFrames: how far the heard position trails the mixed one at a report (the block just
  // mixed plus what the device still holds).
  BassClock(std::uint32_t rate, bool followsDevice, std::int64_t latencyFrames);

  // Playback (re)starts at `frame`.
  void start(std::int64_t frame, std::int64_t nowNs);
  // Audio thread: mixing has reached `mixedFrames`.
  void report(std::int64_t mixedFrames, std::int64_t nowNs);
  // Never less than a previous answer, never past what was mixed.
  std::int64_t heard(std::int64_t nowNs);

private:
  std::int64_t framesIn(std::int64_t elapsedNs) const;

  std::uint32_t rate_;
  bool followsDevice_;
  std::int64_t latency_;
  std::int64_t startFrame_ = 0;
  std::int64_t startNs_ = 0;
  bool reported_ = false;
  std::int64_t mixed_ = 0;
  std::int64_t reportNs_ = 0;
  std::int64_t lastHeard_ = 0;
};
