#pragma once
// One playback of a sample: the mixing cursor the audio thread moves, and the clock that says
// which frame is being heard.

#include "platform/BassClock.h"
#include "platform/BassPcm.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class BassChannel {
public:
  BassChannel(std::shared_ptr<const BassPcm> pcm, bool followsDevice, std::int64_t latencyFrames);

  const BassPcm& pcm() const { return *pcm_; }
  bool playing() const { return playing_; }
  std::int64_t playedSinceNs() const { return playedSinceNs_; }

  // Starts from the current cursor, or from the first frame with `restart` or after the end.
  void play(bool restart, std::int64_t nowNs);
  // Audio thread: adds the next `frames` frames into `mix` (interleaved, `outChannels` wide),
  // as far as they are decoded, and reports the progress to the clock. Stops at the end of the
  // sample.
  void mixInto(std::int32_t* mix, std::size_t frames, int outChannels, std::int64_t nowNs);
  // The frame being heard, within the sample.
  std::uint64_t heardFrame(std::int64_t nowNs);

private:
  std::shared_ptr<const BassPcm> pcm_;
  BassClock clock_;
  std::uint64_t cursor_ = 0;
  bool playing_ = false;
  std::int64_t playedSinceNs_ = 0;
};
