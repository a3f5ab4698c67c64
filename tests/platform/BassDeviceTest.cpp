// The audio layer on a real SDL output device: SDL's disk driver, which plays into a file at
// the device's pace.

#include "platform/Bass.h"
#include "tests/platform/MusicDecode.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

TEST(BassDevice, PlaysTheTrackFromItsFirstSampleAndKeepsTime) {
  const std::string output = privateTempPath("bass-device.raw");
  // The driver and its output file must be chosen before BASS_Init opens the device.
  SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
  SDL_setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
  testing::internal::CaptureStderr();
  const BOOL initialised = BASS_Init(-1, 44100, 0, 0, nullptr);
  const std::string log = testing::internal::GetCapturedStderr();
  // Goes back to the dummy driver before the first assertion that can leave the test, so later
  // tests in the process do not play into the file.
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_TRUE(initialised);
  EXPECT_EQ(log.find("no output device"), std::string::npos) << log;

  const HSAMPLE sample = BASS_SampleLoad(FALSE, "data/music/drevanTide.mp3", 0, 0, 1, BASS_SAMPLE_MONO);
  ASSERT_NE(sample, 0u);
  const HCHANNEL channel = BASS_SampleGetChannel(sample, FALSE);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(BASS_ChannelPlay(channel, FALSE));
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  const double heard = BASS_ChannelBytes2Seconds(channel, BASS_ChannelGetPosition(channel, BASS_POS_BYTE));
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Shuts the library down before the output file is read.
  BASS_Free();

  // Behind real time by what the device buffers, and not ahead of it.
  EXPECT_LE(heard, elapsed);
  // After the sleep of 0.7 s, at least 0.35 s must have been heard.
  EXPECT_GE(heard, 0.5 * elapsed);

  // The device received the decoded track sample for sample, in both output channels.
  const std::vector<std::uint8_t> bytes = readBytes(output);
  std::remove(output.c_str());
  std::vector<std::int16_t> played(bytes.size() / sizeof(std::int16_t));
  std::memcpy(played.data(), bytes.data(), played.size() * sizeof(std::int16_t));
  const ReferenceDecode reference = decodeWithMpg123(musicTrackPath(), true);
  // The file may begin with silence from the device, and the track with silence of its own, so the
  // two are lined up at their first non-zero sample. If the reference has it at frame 1000 and the
  // file at 3048, the track starts at file frame 2048.
  std::size_t firstSound = 0;
  while (firstSound < reference.samples.size() && reference.samples[firstSound] == 0) ++firstSound;
  // The file holds left and right samples in turn, so frame n is at 2 * n.
  std::size_t firstPlayed = 0;
  while (2 * firstPlayed < played.size() && played[2 * firstPlayed] == 0) ++firstPlayed;
  ASSERT_LT(2 * firstPlayed, played.size()) << "the device played only silence";
  ASSERT_GE(firstPlayed, firstSound);
  const std::size_t offset = firstPlayed - firstSound;
  const std::size_t frames = played.size() / 2 - offset;
  // Demands more than a quarter of a second, so the loop below cannot pass on next to nothing.
  EXPECT_GT(frames, 44100u / 4);
  for (std::size_t i = 0; i < frames && i < reference.samples.size(); ++i) {
    ASSERT_EQ(played[2 * (offset + i)], reference.samples[i]) << "frame " << i;
    ASSERT_EQ(played[2 * (offset + i) + 1], reference.samples[i]) << "frame " << i;
  }
}

}  // namespace
