#pragma once
// MP3 decoding with libmpg123, at a given output rate, with the decoder's gapless handling (a
// stream's own delay and padding, when it declares them, are removed). The stream's length is
// read from its frames and the first block is decoded at once; the rest is decoded on a thread
// of its own, into samples readers may take as they come.

#include "platform/BassPcm.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct BassDecodeResult {
  std::shared_ptr<BassPcm> pcm;
  std::string error;  // the decoder's reason; empty on success
};

// name is the stream's file for the log line of a stream that breaks off while decoding; the
// frames after such a break are silent.
BassDecodeResult bassDecodeMp3(std::vector<std::uint8_t> bytes, bool mono, std::uint32_t rate, const std::string& name);
