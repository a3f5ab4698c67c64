/*
 * Turns MP3 bytes held in memory into 16-bit samples in two stages. The calling thread opens and
 * scans the stream, then decodes until the first samples arrive, which gives the format and lets
 * the buffer be sized. A second thread then takes over the stream and its decoder and fills the
 * rest, publishing a growing frame count. A failure in the first stage returns no samples; one in
 * the second is logged and the remaining frames become silence.
 */
#include "platform/BassDecoder.h"

#include "platform/BassLog.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

struct HandleDeleter {
  void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};

// A sample's length is a 32-bit byte count.
constexpr std::uint64_t kMaxSamples = std::numeric_limits<std::uint32_t>::max() / sizeof(std::int16_t);
constexpr std::size_t kBlockSamples = 8192;

// The stream's bytes and the decoder reading them.
struct Mp3Stream {
  std::vector<std::uint8_t> bytes;
  // Stays within 0 and bytes.size(), which both callbacks rely on when they subtract.
  std::size_t offset = 0;
  // Declared last, so the decoder is deleted before the bytes its callbacks read.
  std::unique_ptr<mpg123_handle, HandleDeleter> handle;
};

ssize_t readStream(void* stream, void* buffer, size_t count) {
  auto& s = *static_cast<Mp3Stream*>(stream);
  // At the end this is 0, which mpg123 takes as end of file.
  const std::size_t taken = std::min(count, s.bytes.size() - s.offset);
  std::memcpy(buffer, s.bytes.data() + s.offset, taken);
  s.offset += taken;
  return static_cast<ssize_t>(taken);
}

off_t seekStream(void* stream, off_t offset, int whence) {
  auto& s = *static_cast<Mp3Stream*>(stream);
  const auto size = static_cast<off_t>(s.bytes.size());
  const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(s.offset) : size;
  // The bounds are tested before the sum is formed. With 1000 bytes and the offset at 900,
  // SEEK_CUR takes -900 to 100; landing exactly on the end is allowed.
  if ((whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) || offset < -base || offset > size - base)
    return -1;
  s.offset = static_cast<std::size_t>(base + offset);
  return static_cast<off_t>(s.offset);
}

BassDecodeResult failure(const char* reason) {
  return {nullptr, reason};
}

// The next decoded samples into out (room for kBlockSamples), with their count; a format met
// on the way sets channels. Done when the stream is over, with the reason when it broke off.
struct BlockRead {
  // Counts single values, not frames: 8192 samples are 4096 stereo frames.
  std::size_t samples = 0;
  bool done = false;
  const char* error = nullptr;
};

BlockRead readBlock(mpg123_handle* mh, std::int16_t* out, std::uint32_t& rate, std::uint32_t& channels) {
  for (;;) {
    std::size_t bytes = 0;
    const int status = mpg123_read(mh, out, kBlockSamples * sizeof(std::int16_t), &bytes);
    const std::size_t count = bytes / sizeof(std::int16_t);
    if (status == MPG123_NEW_FORMAT) {
      long outRate = 0;
      int outChannels = 0;
      int encoding = 0;
      mpg123_getformat(mh, &outRate, &outChannels, &encoding);
      // A count of 0 marks the first format. Later ones must match it, since the buffer's
      // interleaving is fixed by then.
      if (channels != 0 && static_cast<std::uint32_t>(outChannels) != channels)
        return {count, true, "channel count changes inside the stream"};
      rate = static_cast<std::uint32_t>(outRate);
      channels = static_cast<std::uint32_t>(outChannels);
      // The format can arrive ahead of any audio, so reading goes on.
      if (count == 0) continue;
      return {count, false, nullptr};
    }
    if (status == MPG123_OK) return {count, false, nullptr};
    // The reader already holds the whole file, so a wish for more input also means the end.
    if (status == MPG123_DONE || status == MPG123_NEED_MORE) return {count, true, nullptr};
    return {count, true, mpg123_strerror(mh)};
  }
}

// Decodes from the first undecoded frame to the end of the stream, publishing block by block;
// frames the stream does not deliver are silent.
void decodeRest(const std::stop_token& stop, Mp3Stream& stream, BassPcm& pcm, const std::string& name) {
  // Progress is published in frames but written in samples; this resumes right after the first
  // block.
  std::uint64_t written = pcm.decodedFrames() * pcm.channels;
  const std::uint64_t total = pcm.frames() * pcm.channels;
  std::int16_t* samples = pcm.samplesToWrite();
  std::int16_t block[kBlockSamples];
  std::uint32_t rate = pcm.rate;
  std::uint32_t channels = pcm.channels;
  BlockRead read;
  while (written < total) {
    // Looked at between blocks. Leaving here keeps decodedFrames() short of frames().
    if (stop.stop_requested()) return;
    read = readBlock(stream.handle.get(), block, rate, channels);
    // The stream may deliver more than the length it was sized by; the surplus is dropped to stay
    // inside the buffer.
    const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(read.samples, total - written));
    std::copy_n(block, kept, samples + written);
    written += kept;
    // Comes after the copy, because readers may take whatever lies below the published count.
    pcm.publish(written / pcm.channels);
    if (read.done) break;
  }
  if (read.error)
    bassLog("<%s> breaks off at %.3f s (%s): the rest is silent", name.c_str(),
            static_cast<double>(written / pcm.channels) / pcm.rate, read.error);
  std::fill(samples + written, samples + total, std::int16_t{0});
  pcm.publish(pcm.frames());
}

}  // namespace

BassDecodeResult bassDecodeMp3(std::vector<std::uint8_t> bytes, bool mono, std::uint32_t rate, const std::string& name) {
  if (bytes.empty()) return failure("empty file");
  auto stream = std::make_unique<Mp3Stream>();
  stream->bytes = std::move(bytes);
  int error = MPG123_OK;
  stream->handle.reset(mpg123_new(nullptr, &error));
  if (!stream->handle) return failure(mpg123_plain_strerror(error));
  mpg123_handle* mh = stream->handle.get();
  const long flags = MPG123_GAPLESS | MPG123_QUIET | (mono ? MPG123_MONO_MIX : 0);
  if (mpg123_param(mh, MPG123_ADD_FLAGS, flags, 0.0) != MPG123_OK ||
      mpg123_param(mh, MPG123_FORCE_RATE, static_cast<long>(rate), 0.0) != MPG123_OK ||
      // Search as far as it takes to get past damage inside a stream.
      mpg123_param(mh, MPG123_RESYNC_LIMIT, -1, 0.0) != MPG123_OK ||
      mpg123_format_none(mh) != MPG123_OK ||
      mpg123_format(mh, static_cast<long>(rate), mono ? MPG123_MONO : MPG123_MONO | MPG123_STEREO,
                    MPG123_ENC_SIGNED_16) != MPG123_OK ||
      mpg123_replace_reader_handle(mh, readStream, seekStream, nullptr) != MPG123_OK ||
      mpg123_open_handle(mh, stream.get()) != MPG123_OK || mpg123_scan(mh) != MPG123_OK)
    return failure(mpg123_strerror(mh));

  // The first block tells whether there is audio at all, and its format.
  std::int16_t first[kBlockSamples];
  std::uint32_t outRate = 0;
  std::uint32_t channels = 0;
  BlockRead read;
  std::size_t firstSamples = 0;
  // A read can succeed without samples, so this goes on until some arrive or the stream ends.
  while (firstSamples == 0 && !read.done) {
    read = readBlock(mh, first, outRate, channels);
    firstSamples = read.samples;
  }
  if (firstSamples == 0 || channels == 0) return failure(read.error ? read.error : "no MPEG audio frames found");
  const off_t length = mpg123_length(mh);
  // A length that is unknown comes back negative. The buffer must still hold the first block: 2304
  // stereo samples ask for at least 1152 frames.
  const std::uint64_t frames = std::max<std::uint64_t>(length > 0 ? static_cast<std::uint64_t>(length) : 0,
                                                       firstSamples / channels);
  // Dividing the limit keeps frames * channels from overflowing; stereo may have 1073741823
  // frames.
  if (frames > kMaxSamples / channels) return failure("decoded track longer than 4 GiB");

  auto pcm = std::make_shared<BassPcm>(outRate, channels, frames);
  const std::size_t kept = static_cast<std::size_t>(std::min<std::uint64_t>(firstSamples, frames * channels));
  std::copy_n(first, kept, pcm->samplesToWrite());
  // Must precede the thread, which reads its starting point from this count.
  pcm->publish(kept / channels);
  // A plain pointer, as the samples own the thread and join it before they go. A shared_ptr held
  // by the thread could make it the last owner, and it cannot join itself.
  BassPcm* filled = pcm.get();
  pcm->adoptDecoder(std::jthread([stream = std::move(stream), filled, name](const std::stop_token& stop) {
    decodeRest(stop, *stream, *filled, name);
  }));
  return {pcm, {}};
}
