/*
 * Turns an MP3 held in memory into 16-bit PCM through libmpg123. bassDecodeMp3 configures a
 * decoder, feeds it the whole input and reads blocks until the stream ends; decoder failures come
 * back as text in the result.
 */
#include "platform/BassDecoder.h"

#include <mpg123.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace {

// Lets the unique_ptr free the decoder on every return path.
struct HandleDeleter {
  void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};

// A sample's length is a 32-bit byte count.
constexpr std::size_t kMaxSamples = std::numeric_limits<std::uint32_t>::max() / sizeof(std::int16_t);

BassDecodeResult failure(const char* reason) {
  return {{}, reason};
}

}  // namespace

BassDecodeResult bassDecodeMp3(const void* data, std::size_t size, bool mono, std::uint32_t rate) {
  if (size == 0) return failure("empty file");
  int error = MPG123_OK;
  std::unique_ptr<mpg123_handle, HandleDeleter> owner(mpg123_new(nullptr, &error));
  if (!owner) return failure(mpg123_plain_strerror(error));
  mpg123_handle* mh = owner.get();
  const long flags = MPG123_GAPLESS | MPG123_QUIET | (mono ? MPG123_MONO_MIX : 0);
  // A single rate and encoding are enabled, so the output arrives at the caller's rate in 16 bits.
  // Without mono, one or two channels are accepted and the file's own count is kept.
  if (mpg123_param(mh, MPG123_ADD_FLAGS, flags, 0.0) != MPG123_OK ||
      mpg123_param(mh, MPG123_FORCE_RATE, static_cast<long>(rate), 0.0) != MPG123_OK ||
      // Search as far as it takes to get past damage inside a stream.
      mpg123_param(mh, MPG123_RESYNC_LIMIT, -1, 0.0) != MPG123_OK ||
      mpg123_format_none(mh) != MPG123_OK ||
      mpg123_format(mh, static_cast<long>(rate), mono ? MPG123_MONO : MPG123_MONO | MPG123_STEREO,
                    MPG123_ENC_SIGNED_16) != MPG123_OK ||
      mpg123_open_feed(mh) != MPG123_OK ||
      mpg123_feed(mh, static_cast<const unsigned char*>(data), size) != MPG123_OK)
    return failure(mpg123_strerror(mh));

  BassDecodeResult result;
  std::int16_t block[16384];
  for (;;) {
    std::size_t done = 0;
    const int status = mpg123_read(mh, block, sizeof block, &done);
    const std::size_t count = done / sizeof(std::int16_t);
    // Comparing with the room left avoids a sum that could overflow; the cap is 2147483647
    // samples.
    if (count > kMaxSamples - result.pcm.samples.size()) return failure("decoded track longer than 4 GiB");
    // Appended before the status is examined, since a read can return data together with an end or
    // an error.
    result.pcm.samples.insert(result.pcm.samples.end(), block, block + count);
    if (status == MPG123_NEW_FORMAT) {
      long outRate = 0;
      int channels = 0;
      int encoding = 0;
      mpg123_getformat(mh, &outRate, &channels, &encoding);
      // The format is announced before the first samples, so rate and channels are known by the
      // time data is stored. A later change of channel count would break the single interleaved
      // layout, so it fails.
      if (!result.pcm.samples.empty() && static_cast<std::uint32_t>(channels) != result.pcm.channels)
        return failure("channel count changes inside the stream");
      result.pcm.rate = static_cast<std::uint32_t>(outRate);
      result.pcm.channels = static_cast<std::uint32_t>(channels);
    } else if (status == MPG123_NEED_MORE || status == MPG123_DONE) {
      break;  // every byte was fed at once: the stream is over
    } else if (status != MPG123_OK) {
      if (result.pcm.samples.empty()) return failure(mpg123_strerror(mh));
      break;  // a damaged tail: keep what decoded
    }
  }
  if (result.pcm.samples.empty() || result.pcm.channels == 0) return failure("no MPEG audio frames found");
  return result;
}
