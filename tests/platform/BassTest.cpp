// The audio library interface: start-up without an output device, loading, handles and the
// position, as the production drives them.

#include "platform/Bass.h"
#include "platform/BassTestSeam.h"
#include "tests/platform/MusicDecode.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

// Relative, so the tests must run from the folder that holds data.
constexpr const char* kTrack = "data/music/drevanTide.mp3";

// The stream is a temporary that closes at the end of its statement, so the bytes are on file
// before the path is returned. The caller removes the file.
std::string temporaryFile(const char* name, const std::vector<std::uint8_t>& bytes) {
  const std::string path = privateTempPath(name);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path;
}

double monotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Every test starts with the library initialised on SDL's dummy driver, so positions come from the
// clock and no sound hardware is needed.
class Bass : public testing::Test {
protected:
  void SetUp() override {
    // Set before BASS_Init so that the library's start-up finds it, and with overwrite on, so the
    // environment can't pick a real device.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Swallows the start-up log line; the first test checks that line itself.
    testing::internal::CaptureStderr();
    ASSERT_TRUE(BASS_Init(-1, 44100, 0, 0, nullptr));
    testing::internal::GetCapturedStderr();
  }
  void TearDown() override { BASS_Free(); }

  // Loads a new sample on each call and starts its channel. It uses expectations because the fatal
  // assertions of GoogleTest need a function returning void.
  HCHANNEL playTrack() {
    const HSAMPLE sample = BASS_SampleLoad(FALSE, kTrack, 0, 0, 1, BASS_SAMPLE_MONO);
    EXPECT_NE(sample, 0u) << "error " << BASS_ErrorGetCode();
    const HCHANNEL channel = BASS_SampleGetChannel(sample, FALSE);
    EXPECT_NE(channel, 0u);
    EXPECT_TRUE(BASS_ChannelPlay(channel, FALSE));
    return channel;
  }

  static double seconds(HCHANNEL channel) {
    return BASS_ChannelBytes2Seconds(channel, BASS_ChannelGetPosition(channel, BASS_POS_BYTE));
  }
};

TEST_F(Bass, WithoutOutputDeviceInitSucceedsAndSaysSoOnce) {
  for (const char* driver : {"dummy", "none"}) {
    // SetUp or the previous round left the library initialised, and a second BASS_Init would be
    // refused.
    ASSERT_TRUE(BASS_Free());
    SDL_setenv("SDL_AUDIODRIVER", driver, 1);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(BASS_Init(-1, 44100, 0, 0, nullptr)) << driver;
    const std::string log = testing::internal::GetCapturedStderr();
    // One newline means exactly one log line, so a repeated message fails as well as a missing
    // one.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << driver << ": " << log;
    EXPECT_NE(log.find("no output device"), std::string::npos) << driver << ": " << log;
    EXPECT_GE(BASS_ChannelBytes2Seconds(playTrack(), 0), 0.0) << driver;
  }
  // The library is still up from the last round, so this call must fail.
  EXPECT_FALSE(BASS_Init(-1, 44100, 0, 0, nullptr));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ALREADY);
}

// The clock fallback: the position follows the monotonic clock from the moment of play. The
// bounds allow for any delay between reading the position and reading the clock.
TEST_F(Bass, WithoutOutputDeviceThePositionFollowsRealTime) {
  const HCHANNEL channel = playTrack();
  // Each position is read between two clock readings. The true time between the positions is at
  // least before2 - after1 and at most after2 - before1. With readings 0, 0.01, 0.51 and 0.53 s,
  // the advance must lie between 0.98 * 0.50 = 0.49 and 1.02 * 0.53 = 0.5406 s.
  const double before1 = monotonicSeconds();
  const double position1 = seconds(channel);
  const double after1 = monotonicSeconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const double before2 = monotonicSeconds();
  const double position2 = seconds(channel);
  const double after2 = monotonicSeconds();
  const double advanced = position2 - position1;
  EXPECT_GE(advanced, 0.98 * (before2 - after1));
  EXPECT_LE(advanced, 1.02 * (after2 - before1));
  EXPECT_LT(position1, 0.1) << "the position starts at the first sample";
}

TEST_F(Bass, PositionIsInBytesOfMonoSixteenBitSamples) {
  const HSAMPLE sample = BASS_SampleLoad(FALSE, kTrack, 0, 0, 1, BASS_SAMPLE_MONO);
  const HCHANNEL channel = BASS_SampleGetChannel(sample, FALSE);
  EXPECT_EQ(BASS_ChannelGetPosition(channel, BASS_POS_BYTE), 0u) << "not yet playing";
  // Mono 16-bit samples take 2 bytes each, so one second at 44100 Hz is 88200 bytes.
  EXPECT_DOUBLE_EQ(BASS_ChannelBytes2Seconds(channel, 2 * 44100), 1.0);
  EXPECT_DOUBLE_EQ(BASS_ChannelBytes2Seconds(channel, 0), 0.0);
}

TEST_F(Bass, PinnedPositionIsReportedUntilUnpinned) {
  const HCHANNEL channel = playTrack();
  bassTestPinPosition(channel, 48.5);
  // 48 s are 4,233,600 bytes and the half second adds 22050 samples, or 44,100 bytes, for
  // 4,277,700 in all.
  EXPECT_EQ(BASS_ChannelGetPosition(channel, BASS_POS_BYTE), 2u * 48 * 44100 + 2u * 22050);
  EXPECT_DOUBLE_EQ(seconds(channel), 48.5);
  // Far past the end of the track, so the result shows the clamp and not the pinned value.
  bassTestPinPosition(channel, 1e6);
  EXPECT_NEAR(seconds(channel), 184.0, 0.05) << "clamped to the track";
  bassTestUnpinPosition(channel);
  // The channel began playing moments ago, so its own position is back near the start once the pin
  // is gone.
  EXPECT_LT(seconds(channel), 1.0);

  // Handle 0 pins every channel, not one, including those made afterwards.
  bassTestPinPosition(0, 12.0);
  EXPECT_DOUBLE_EQ(seconds(channel), 12.0);
  EXPECT_DOUBLE_EQ(seconds(playTrack()), 12.0) << "a later channel is pinned too";
  bassTestUnpinPosition(0);
}

TEST_F(Bass, MissingFileFailsWithALogLine) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(BASS_SampleLoad(FALSE, "data/music/no-such-track.mp3", 0, 0, 1, BASS_SAMPLE_MONO), 0u);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
  EXPECT_NE(log.find("data/music/no-such-track.mp3"), std::string::npos) << log;
  // The system's own reason must appear next to the file name.
  EXPECT_NE(log.find("No such file"), std::string::npos) << log;
}

// Files that are no MP3: each fails with the file's name and the decoder's reason, and none
// reads out of bounds.
TEST_F(Bass, CorruptFilesFailWithALogLine) {
  const std::vector<std::uint8_t> track = readBytes(kTrack);
  ASSERT_GT(track.size(), 1000u);
  std::vector<std::uint8_t> noise(65536);
  std::uint32_t state = 7;
  // Fixed start value and wrapping 32-bit arithmetic, so the noise is the same on each run. The
  // top byte of the state is used because the low bits of such a generator repeat quickly.
  for (std::uint8_t& byte : noise) byte = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
  const std::string text = "width 1280\nheight 720\n";
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty.mp3", {}},
      {"noise.mp3", noise},
      {"text.mp3", {text.begin(), text.end()}},
      {"header-only.mp3", {track.begin(), track.begin() + 4}},
  };
  for (const Case& c : cases) {
    const std::string path = temporaryFile(c.name, c.bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(BASS_SampleLoad(FALSE, path.c_str(), 0, 0, 1, BASS_SAMPLE_MONO), 0u) << c.name;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEFORM) << c.name;
    EXPECT_NE(log.find(path), std::string::npos) << log;
    // Each refused file must log one line, not one per failed decoding step.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    std::remove(path.c_str());
  }
}

// Damage inside a stream costs the damaged frames, not the load.
TEST_F(Bass, DamagedStreamStillLoads) {
  std::vector<std::uint8_t> track = readBytes(kTrack);
  ASSERT_GT(track.size(), 200000u);
  // Overwrites 4096 bytes well inside the track, which the size check above guarantees. The values
  // vary: index 100000 gives 224 and the next gives 99. The file also loses its last 333 bytes, so
  // both the middle and the end are damaged.
  for (std::size_t i = 100000; i < 104096; ++i) track[i] = static_cast<std::uint8_t>(i * 131u);
  track.resize(track.size() - 333);
  const std::string path = temporaryFile("damaged.mp3", track);
  testing::internal::CaptureStderr();
  const HSAMPLE sample = BASS_SampleLoad(FALSE, path.c_str(), 0, 0, 1, BASS_SAMPLE_MONO);
  testing::internal::GetCapturedStderr();
  std::remove(path.c_str());
  ASSERT_NE(sample, 0u);
  const HCHANNEL channel = BASS_SampleGetChannel(sample, FALSE);
  bassTestPinPosition(channel, 1e6);
  // The tolerance is ten times that of the intact track, leaving room for lost frames.
  EXPECT_NEAR(seconds(channel), 184.0, 0.5);
  // The pin lies past the end, so the clamped position must equal the length exactly, whatever
  // length the damaged file decoded to.
  EXPECT_EQ(BASS_ChannelGetLength(channel, BASS_POS_BYTE), BASS_ChannelGetPosition(channel, BASS_POS_BYTE))
      << "the position stops at the end of the sample";
}

TEST_F(Bass, InvalidUseReportsTheLibraryErrors) {
  // No sample or channel was made in this test yet, so 12345 names nothing. The error code is read
  // straight after the call it belongs to, before another call can replace it.
  EXPECT_EQ(BASS_ChannelGetPosition(12345, BASS_POS_BYTE), static_cast<QWORD>(-1));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  EXPECT_EQ(BASS_ChannelGetLength(12345, BASS_POS_BYTE), static_cast<QWORD>(-1));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
  EXPECT_LT(BASS_ChannelBytes2Seconds(12345, 0), 0.0);
  EXPECT_FALSE(BASS_ChannelPlay(12345, FALSE));
  EXPECT_EQ(BASS_SampleGetChannel(12345, FALSE), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);

  const HSAMPLE sample = BASS_SampleLoad(FALSE, kTrack, 0, 0, 1, BASS_SAMPLE_MONO);
  const HCHANNEL first = BASS_SampleGetChannel(sample, FALSE);
  // TRUE asks for a channel without overriding an existing one. The sample was loaded with a
  // maximum of one playback and first holds it, so none is left.
  EXPECT_EQ(BASS_SampleGetChannel(sample, TRUE), 0u) << "one playback at a time";
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOCHAN);
  // FALSE allows overriding, so this call takes the only slot and the handle in first stops being
  // valid.
  const HCHANNEL second = BASS_SampleGetChannel(sample, FALSE);
  EXPECT_NE(second, 0u);
  EXPECT_EQ(BASS_ChannelGetPosition(first, BASS_POS_BYTE), static_cast<QWORD>(-1)) << "overridden";
  EXPECT_EQ(BASS_ChannelGetPosition(second, 1 /* BASS_POS_MUSIC_ORDER */), static_cast<QWORD>(-1));
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_NOTAVAIL);

  // Loading after the library is freed must fail with its own error, not with a file error.
  BASS_Free();
  EXPECT_EQ(BASS_SampleLoad(FALSE, kTrack, 0, 0, 1, BASS_SAMPLE_MONO), 0u);
  EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_INIT);
  // Initialised again so that TearDown has a library to free.
  ASSERT_TRUE(BASS_Init(0, 44100, 0, 0, nullptr));
}

}  // namespace
