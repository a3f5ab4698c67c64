// The generated music track: format, length, alignment and the hits on the script's times.

#include "engine/ByteCursor.h"
#include "tests/platform/MusicDecode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

class MusicTrack : public testing::Test {
protected:
  static void SetUpTestSuite() {
    bytes_ = new std::vector<std::uint8_t>(readBytes(musicTrackPath()));
    decoded_ = new ReferenceDecode(decodeWithMpg123(musicTrackPath(), true));
  }
  static void TearDownTestSuite() {
    delete bytes_;
    delete decoded_;
  }
  void SetUp() override {
    ASSERT_FALSE(bytes_->empty()) << musicTrackPath() << " is missing: build the music target";
    ASSERT_EQ(decoded_->rate, 44100);
    ASSERT_EQ(decoded_->channels, 1);
  }

  static std::vector<std::uint8_t>* bytes_;
  static ReferenceDecode* decoded_;
};

std::vector<std::uint8_t>* MusicTrack::bytes_ = nullptr;
ReferenceDecode* MusicTrack::decoded_ = nullptr;

TEST_F(MusicTrack, LastsAbout184SecondsAt44100Hz) {
  const double seconds = static_cast<double>(decoded_->samples.size()) / 44100.0;
  EXPECT_NEAR(seconds, 184.0, 0.05);
  EXPECT_GT(seconds, 179.997525 + 1.0) << "the track must outlast the end event";
}

// Plain constant-bit-rate MPEG-1 Layer III mono frames from the first byte to the last: no
// tag, no info frame that a decoder could read delay or padding from.
TEST_F(MusicTrack, IsPlainCbrFramesWithoutTagsOrInfoFrame) {
  ByteCursor cursor(bytes_->data(), bytes_->size());
  int frames = 0;
  int bitrateIndex = -1;
  while (!cursor.atEnd()) {
    const std::size_t at = cursor.offset();
    const std::uint32_t header = cursor.u32be();
    ASSERT_TRUE(cursor.ok()) << "truncated header at byte " << at;
    ASSERT_EQ(header >> 21, 0x7FFu) << "no frame sync at byte " << at;
    ASSERT_EQ((header >> 19) & 3u, 3u) << "not MPEG-1 at byte " << at;
    ASSERT_EQ((header >> 17) & 3u, 1u) << "not Layer III at byte " << at;
    ASSERT_EQ((header >> 10) & 3u, 0u) << "not 44.1 kHz at byte " << at;
    ASSERT_EQ((header >> 6) & 3u, 3u) << "not mono at byte " << at;
    const int index = static_cast<int>((header >> 12) & 15u);
    if (bitrateIndex < 0) bitrateIndex = index;
    ASSERT_EQ(index, bitrateIndex) << "bit rate changes at byte " << at;
    constexpr int kKbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    ASSERT_GT(kKbps[index], 0);
    const std::size_t length = 144u * static_cast<std::size_t>(kKbps[index]) * 1000u / 44100u + ((header >> 9) & 1u);
    if (frames == 0) {
      // Where an info frame would carry its tag: after the 4-byte header and 17 bytes of side information.
      const std::uint8_t* tag = cursor.current() + 17;
      ASSERT_GE(length, 25u);
      EXPECT_NE(std::memcmp(tag, "Xing", 4), 0);
      EXPECT_NE(std::memcmp(tag, "Info", 4), 0);
    }
    ASSERT_TRUE(cursor.skip(length - 4)) << "truncated frame at byte " << at;
    ++frames;
  }
  EXPECT_EQ(static_cast<std::size_t>(frames) * 1152u, decoded_->samples.size());
}

// With no delay or padding declared, the decoder's gapless handling has nothing to trim: the
// same samples come out either way.
TEST_F(MusicTrack, DecodesTheSameWithAndWithoutGaplessHandling) {
  const ReferenceDecode plain = decodeWithMpg123(musicTrackPath(), false);
  EXPECT_EQ(plain.samples, decoded_->samples);
}

// A drum hit begins on each of these script moments (instant markers and section starts).
TEST_F(MusicTrack, DrumHitsStartOnScriptTimes) {
  struct Moment {
    const char* name;
    double seconds;
  };
  const Moment moments[] = {
      {"Helm + Tunel", 5.434899}, {"FX", 7.403937},      {"FX", 10.153143},
      {"Prequel", 11.006946},     {"FX", 33.160280},     {"FX", 42.554643},
      {"Krysztalki + obelisk", 43.236111}, {"Impulse 1", 76.144495}, {"Bloby", 89.526458},
      {"CAM", 117.248488},        {"BLYSK", 131.100507}, {"Gostek", 133.747661},
      {"kamera!", 135.121438},    {"FX", 172.601460},
  };
  for (const Moment& moment : moments) {
    const Onset onset = findOnset(decoded_->samples, decoded_->rate, moment.seconds);
    EXPECT_NEAR(onset.seconds, moment.seconds, 0.005) << moment.name << " at " << moment.seconds;
    EXPECT_GT(onset.rise, 5.0) << moment.name << " at " << moment.seconds << " is no clear hit";
  }
}

// Music from the first section to the goodbye: no silent stretch, no clipping.
TEST_F(MusicTrack, PlaysThroughoutWithoutClipping) {
  const auto& samples = decoded_->samples;
  for (double from = 5.5; from + 2.0 < 178.0; from += 2.0) {
    const auto begin = static_cast<std::size_t>(from * 44100.0);
    double sum = 0.0;
    for (std::size_t i = begin; i < begin + 88200; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    const double rmsDb = 10.0 * std::log10(sum / 88200.0 / (32768.0 * 32768.0));
    EXPECT_GT(rmsDb, -30.0) << "quiet at " << from << " s";
  }
  std::size_t clipped = 0;
  for (std::int16_t s : samples) clipped += s == 32767 || s == -32768;
  EXPECT_LT(clipped, 100u);
}

// The generator writes the same bytes on every run, through a temporary file renamed into place.
TEST_F(MusicTrack, GeneratorWritesTheSameBytesAgain) {
  const std::filesystem::path folder = privateTempPath("musicgen");
  std::filesystem::remove_all(folder);
  const std::filesystem::path output = folder / "track.mp3";
  const std::string command = std::string(HALVANE_BINARY_DIR) + "/tools/musicgen/musicgen " + output.string();
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  EXPECT_TRUE(readBytes(output.string()) == *bytes_) << "differs from " << musicTrackPath();
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  std::filesystem::remove_all(folder);
}

}  // namespace
