/*
 * Plays one sample into a 32-bit mix that other channels can add to. A start sets the cursor and
 * the clock together; a mixed block then moves the cursor by the frames it could take and reports
 * the new cursor to the clock. The heard position comes from the clock, as the cursor runs ahead
 * of it.
 */
#include "platform/BassChannel.h"

#include <algorithm>
#include <utility>

BassChannel::BassChannel(std::shared_ptr<const BassPcm> pcm, bool followsDevice, std::int64_t latencyFrames)
    : pcm_(std::move(pcm)), clock_(pcm_->rate, followsDevice, latencyFrames) {}

void BassChannel::play(bool restart, std::int64_t nowNs) {
  if (playing_ && !restart) return;
  if (restart || cursor_ >= pcm_->frames()) cursor_ = 0;
  playing_ = true;
  playedSinceNs_ = nowNs;
  clock_.start(static_cast<std::int64_t>(cursor_), nowNs);
}

void BassChannel::mixInto(std::int32_t* mix, std::size_t frames, int outChannels, std::int64_t nowNs) {
  if (!playing_) return;
  // Frames not yet decoded wait for a later block.
  const std::uint64_t available = pcm_->decodedFrames() - cursor_;
  // With 512 frames asked, the cursor at 400 and 600 decoded, 200 are mixed. A count of 0 before
  // the end leaves the channel playing.
  const std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(frames, available));
  const std::int16_t* source = pcm_->samples() + cursor_ * pcm_->channels;
  for (std::size_t i = 0; i < count; ++i) {
    std::int32_t* out = mix + i * static_cast<std::size_t>(outChannels);
    if (pcm_->channels == 1) {
      for (int c = 0; c < outChannels; ++c) out[c] += source[i];
    } else if (outChannels == 1) {
      out[0] += (source[2 * i] + source[2 * i + 1]) / 2;
    } else {
      out[0] += source[2 * i];
      out[1] += source[2 * i + 1];
    }
  }
  cursor_ += count;
  clock_.report(static_cast<std::int64_t>(cursor_), nowNs);
  if (cursor_ >= pcm_->frames()) playing_ = false;
}

std::uint64_t BassChannel::heardFrame(std::int64_t nowNs) {
  if (!playing_ && cursor_ == 0) return 0;
  const std::int64_t frame = clock_.heard(nowNs);
  return static_cast<std::uint64_t>(std::clamp<std::int64_t>(frame, 0, static_cast<std::int64_t>(pcm_->frames())));
}
