/*
 * Turns a mono track into an MP3 stream in memory. The encoder is configured first, the codec
 * delay it then reports decides where in the track encoding starts, and the remainder is fed
 * through in chunks before a final flush. A failure returns an error text with no bytes, so a
 * partial stream never reaches the caller.
 */
#include "tools/musicgen/Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <memory>

namespace musicgen {

namespace {

struct LameCloser {
  void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

}  // namespace

Mp3Result encodeMp3(const Signal& track, int kilobitsPerSecond) {
  Mp3Result result;
  std::unique_ptr<lame_global_flags, LameCloser> lame(lame_init());
  if (!lame) return {{}, "lame_init failed"};
  lame_global_flags* gf = lame.get();
  lame_set_in_samplerate(gf, kSampleRate);
  lame_set_out_samplerate(gf, kSampleRate);
  lame_set_num_channels(gf, 1);
  lame_set_mode(gf, MONO);
  lame_set_VBR(gf, vbr_off);
  lame_set_brate(gf, kilobitsPerSecond);
  lame_set_quality(gf, 5);
  lame_set_bWriteVbrTag(gf, 0);
  lame_set_write_id3tag_automatic(gf, 0);
  lame_set_disable_reservoir(gf, 0);
  if (lame_init_params(gf) < 0) return {{}, "lame_init_params rejected the settings"};

  // An encoder delay of 576, for instance, makes 576 + 529 = 1105 samples.
  const auto delay = static_cast<std::size_t>(lame_get_encoder_delay(gf) + kDecoderDelay);
  // This test also keeps the unsigned subtraction below from wrapping.
  if (track.size() <= delay) return {{}, "track shorter than the codec delay"};
  // Decoded sample n is input sample n - delay: start the input `delay` samples late.
  const float* input = track.data() + delay;
  const std::size_t count = track.size() - delay;

  constexpr std::size_t kChunk = 8192;
  // LAME's bound for one call is 1.25 times the samples plus 7200 bytes, here 17440.
  std::vector<unsigned char> buffer(kChunk + kChunk / 4 + 7200);
  for (std::size_t done = 0; done < count; done += kChunk) {
    const auto n = static_cast<int>(std::min(kChunk, count - done));
    const int written = lame_encode_buffer_ieee_float(gf, input + done, input + done, n, buffer.data(),
                                                      static_cast<int>(buffer.size()));
    if (written < 0) return {{}, "lame_encode_buffer_ieee_float failed"};
    result.bytes.insert(result.bytes.end(), buffer.begin(), buffer.begin() + written);
  }
  // Without the flush, samples still held inside LAME would be missing from the end.
  const int flushed = lame_encode_flush(gf, buffer.data(), static_cast<int>(buffer.size()));
  if (flushed < 0) return {{}, "lame_encode_flush failed"};
  result.bytes.insert(result.bytes.end(), buffer.begin(), buffer.begin() + flushed);
  return result;
}

}  // namespace musicgen
