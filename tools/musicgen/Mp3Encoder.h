#pragma once
// Constant-bit-rate MPEG-1 Layer III encoding of a mono track, laid out so that a plain
// decode reproduces the track from its first sample: no info frame, no tags, and the
// encoder's and decoder's delay taken out of the input.

#include "tools/musicgen/Dsp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace musicgen {

// Samples by which a Layer III decoder's output trails the encoder's input: the encoder's
// own delay plus the 529 samples of the decoder's synthesis filter bank.
constexpr int kDecoderDelay = 529;

struct Mp3Result {
  std::vector<std::uint8_t> bytes;
  std::string error;  // empty on success
};

Mp3Result encodeMp3(const Signal& track, int kilobitsPerSecond);

}  // namespace musicgen
