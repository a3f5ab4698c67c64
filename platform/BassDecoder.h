#pragma once
// MP3 decoding with libmpg123: the whole stream at once, at a given output rate, with the
// decoder's gapless handling (a stream's own delay and padding, when it declares them, are
// removed).

#include "platform/BassPcm.h"

#include <cstddef>
#include <string>

struct BassDecodeResult {
  BassPcm pcm;
  std::string error;  // the decoder's reason; empty on success
};

BassDecodeResult bassDecodeMp3(const void* data, std::size_t size, bool mono, std::uint32_t rate);
