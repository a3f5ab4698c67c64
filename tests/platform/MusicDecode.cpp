/*
 * Supplies the music tests with what they compare: the track's path and raw bytes, its samples as
 * libmpg123 decodes them, and the moment a drum hit begins. Decoding trouble is recorded as a
 * gtest failure without stopping the test, and the caller gets whatever was decoded, down to an
 * empty result with rate 0. The onset search needs mono samples and compares the level just after
 * each candidate point with the level just before it.
 */
#include "tests/platform/MusicDecode.h"

#include <mpg123.h>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include <unistd.h>

std::string musicTrackPath() {
  return std::string(HALVANE_SOURCE_DIR) + "/data/music/drevanTide.mp3";
}

std::string privateTempPath(const std::string& name) {
  return testing::TempDir() + std::to_string(getpid()) + "-" + name;
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

ReferenceDecode decodeWithMpg123(const std::string& path, bool gapless) {
  ReferenceDecode result;
  mpg123_handle* mh = mpg123_new(nullptr, nullptr);
  if (!mh) {
    ADD_FAILURE() << "mpg123_new failed";
    return result;
  }
  mpg123_param(mh, gapless ? MPG123_ADD_FLAGS : MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0.0);
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
  if (mpg123_open(mh, path.c_str()) != MPG123_OK) {
    ADD_FAILURE() << "mpg123 cannot open " << path << ": " << mpg123_strerror(mh);
  } else {
    int encoding = 0;
    mpg123_getformat(mh, &result.rate, &result.channels, &encoding);
    // Allowing just the track's own rate and channels in signed 16-bit makes the bytes read below
    // fit the std::int16_t block.
    mpg123_format_none(mh);
    mpg123_format(mh, result.rate, result.channels, MPG123_ENC_SIGNED_16);
    std::int16_t block[8192];
    std::size_t done = 0;
    int status;
    do {
      status = mpg123_read(mh, block, sizeof block, &done);
      // done counts bytes, and the call that returns MPG123_DONE may still bring some, so they are
      // added before the status is tested.
      result.samples.insert(result.samples.end(), block, block + done / sizeof(std::int16_t));
    } while (status == MPG123_OK || status == MPG123_NEW_FORMAT);
    EXPECT_EQ(status, MPG123_DONE) << mpg123_plain_strerror(status);
    mpg123_close(mh);
  }
  mpg123_delete(mh);
  return result;
}

namespace {

double meanSquare(const std::vector<std::int16_t>& samples, long from, long to) {
  double sum = 0.0;
  for (long i = from; i < to; ++i) {
    const double value = samples[static_cast<std::size_t>(i)];
    sum += value * value;
  }
  // The added 1.0 keeps a silent stretch from becoming a zero divisor in findOnset; to must lie
  // above from.
  return sum / static_cast<double>(to - from) + 1.0;
}

}  // namespace

Onset findOnset(const std::vector<std::int16_t>& samples, long rate, double seconds) {
  const long centre = std::lround(seconds * static_cast<double>(rate));
  const long search = rate * 25 / 1000;
  const long after = rate * 5 / 1000;
  const long before = rate * 10 / 1000;
  Onset best{seconds, 0.0};
  // At 44100 Hz search, after and before are 1102, 220 and 441 samples; a time too near either end
  // for them comes back unchanged with rise 0.
  if (centre - search - before < 0 || centre + search + after > static_cast<long>(samples.size())) return best;
  for (long i = centre - search; i <= centre + search; ++i) {
    const double rise = meanSquare(samples, i, i + after) / meanSquare(samples, i - before, i);
    if (rise > best.rise) best = {static_cast<double>(i) / static_cast<double>(rate), rise};
  }
  return best;
}
