#pragma once
// Decoded sample data: interleaved signed 16-bit frames.

#include <cstdint>
#include <vector>

struct BassPcm {
  std::vector<std::int16_t> samples;
  std::uint32_t rate = 0;
  std::uint32_t channels = 0;

  std::uint64_t frames() const { return channels ? samples.size() / channels : 0; }
  std::uint64_t bytesPerFrame() const { return channels * sizeof(std::int16_t); }
};
