/*
 * Allocates the samples unfilled and lets threads sleep until the last frame is published.
 */
#include "platform/BassPcm.h"

BassPcm::BassPcm(std::uint32_t rate, std::uint32_t channels, std::uint64_t frames)
    : rate(rate), channels(channels), frames_(frames),
      samples_(std::make_unique_for_overwrite<std::int16_t[]>(frames * channels)) {}

void BassPcm::waitUntilDecoded() const {
  std::unique_lock lock(mutex_);
  decodedAll_.wait(lock, [this] { return decodedFrames() == frames_; });
}

void BassPcm::publish(std::uint64_t decoded) {
  {
    // Without the lock, the final count could land between a waiter's check and its sleep, losing
    // the wake-up.
    const std::lock_guard lock(mutex_);
    decoded_.store(decoded, std::memory_order_release);
  }
  if (decoded == frames_) decodedAll_.notify_all();
}
