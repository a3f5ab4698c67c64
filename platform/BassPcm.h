#pragma once
// Decoded sample data: interleaved signed 16-bit frames of a length known from the start. A
// decoder fills them in order, on a thread of its own, while readers take the frames already
// decoded.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class BassPcm {
public:
  BassPcm(std::uint32_t rate, std::uint32_t channels, std::uint64_t frames);
  BassPcm(const BassPcm&) = delete;
  BassPcm& operator=(const BassPcm&) = delete;

  const std::uint32_t rate;
  const std::uint32_t channels;

  // The whole length, decoded or not.
  std::uint64_t frames() const { return frames_; }
  std::uint64_t bytesPerFrame() const { return channels * sizeof(std::int16_t); }
  // Frames from the first on that hold their samples.
  std::uint64_t decodedFrames() const { return decoded_.load(std::memory_order_acquire); }
  // Frame f starts at sample f * channels; only decoded frames may be read.
  const std::int16_t* samples() const { return samples_.get(); }
  // Blocks until every frame is decoded.
  void waitUntilDecoded() const;

  // The decoder's side: it writes frames after the decoded ones, then publishes them.
  std::int16_t* samplesToWrite() { return samples_.get(); }
  void publish(std::uint64_t decoded);
  // Keeps the decoding thread; the destructor stops it and waits for it.
  void adoptDecoder(std::jthread decoder) { decoder_ = std::move(decoder); }

private:
  const std::uint64_t frames_;
  std::unique_ptr<std::int16_t[]> samples_;
  std::atomic<std::uint64_t> decoded_{0};
  mutable std::mutex mutex_;
  mutable std::condition_variable decodedAll_;
  std::jthread decoder_;  // last: stopped and joined before the samples go
};
