// The audio layer's playback against a device driven by the test: what it mixes and the
// position it reports between device blocks.

#include "platform/BassChannel.h"
#include "platform/BassDecoder.h"
#include "tests/platform/MusicDecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <thread>

namespace {

constexpr std::uint32_t kRate = 44100;
constexpr std::size_t kBlock = 1024;
constexpr std::int64_t kLatency = 2 * kBlock;

std::int64_t framesToNs(double frames) {
  return static_cast<std::int64_t>(frames * 1e9 / kRate);
}

class FakeDevice : public testing::Test {
protected:
  static void SetUpTestSuite() {
    pcm_ = new std::shared_ptr<const BassPcm>(decodeTrack());
    if (*pcm_) (*pcm_)->waitUntilDecoded();
    reference_ = new ReferenceDecode(decodeWithMpg123(musicTrackPath(), true));
  }
  static void TearDownTestSuite() {
    delete pcm_;
    delete reference_;
  }
  void SetUp() override { ASSERT_TRUE(*pcm_) << musicTrackPath() << " did not decode"; }

  static std::shared_ptr<BassPcm> decodeTrack() {
    return bassDecodeMp3(readBytes(musicTrackPath()), true, kRate, musicTrackPath()).pcm;
  }

  // One device block at `nowNs`; returns the stereo output.
  std::vector<std::int32_t> pull(BassChannel& channel, std::int64_t nowNs) {
    std::vector<std::int32_t> block(kBlock * 2, 0);
    channel.mixInto(block.data(), kBlock, 2, nowNs);
    return block;
  }

  static std::shared_ptr<const BassPcm>* pcm_;
  static ReferenceDecode* reference_;
};

std::shared_ptr<const BassPcm>* FakeDevice::pcm_ = nullptr;
ReferenceDecode* FakeDevice::reference_ = nullptr;

// The length is known before decoding ends and is what the decoding gives.
TEST_F(FakeDevice, DecodesExactlyWhatLibmpg123Decodes) {
  const BassPcm& pcm = **pcm_;
  EXPECT_EQ(pcm.rate, kRate);
  EXPECT_EQ(pcm.channels, 1u);
  EXPECT_EQ(std::vector<std::int16_t>(pcm.samples(), pcm.samples() + pcm.frames()), reference_->samples);
}

// The device hears the track from its first sample on, sample for sample, to the end, while
// the rest of it is being decoded.
TEST_F(FakeDevice, PlaysTheTrackFromItsFirstSampleToItsEnd) {
  const std::shared_ptr<const BassPcm> pcm = decodeTrack();
  ASSERT_TRUE(pcm);
  ASSERT_EQ(pcm->frames(), reference_->samples.size());
  BassChannel channel(pcm, true, kLatency);
  channel.play(false, 0);
  const auto& reference = reference_->samples;
  std::size_t played = 0;
  for (std::int64_t k = 0; channel.playing(); ++k) {
    while (pcm->decodedFrames() < std::min<std::uint64_t>(pcm->frames(), (k + 1) * kBlock)) std::this_thread::yield();
    const std::vector<std::int32_t> block = pull(channel, framesToNs(static_cast<double>(k * kBlock)));
    for (std::size_t i = 0; i < kBlock; ++i, ++played) {
      const std::int32_t expected = played < reference.size() ? reference[played] : 0;
      ASSERT_EQ(block[2 * i], expected) << "frame " << played;
      ASSERT_EQ(block[2 * i + 1], expected) << "frame " << played;
    }
  }
  EXPECT_GE(played, reference.size());
  EXPECT_LT(played, reference.size() + kBlock);
  EXPECT_EQ(channel.heardFrame(framesToNs(static_cast<double>(played + 10 * kBlock))), reference.size());
}

// Frames not yet decoded are not skipped: the device gets silence until they come, then them.
TEST_F(FakeDevice, WaitsForFramesStillBeingDecoded) {
  constexpr std::uint64_t kFrames = 3 * kBlock;
  auto pcm = std::make_shared<BassPcm>(kRate, 1, kFrames);
  std::iota(pcm->samplesToWrite(), pcm->samplesToWrite() + kFrames, std::int16_t{1});
  pcm->publish(kBlock + kBlock / 2);
  BassChannel channel(pcm, true, kLatency);
  channel.play(false, 0);
  std::vector<std::int32_t> heard;
  for (int k = 0; k < 3; ++k) {
    const std::vector<std::int32_t> block = pull(channel, framesToNs(static_cast<double>(k * kBlock)));
    for (std::size_t i = 0; i < kBlock; ++i) heard.push_back(block[2 * i]);
  }
  EXPECT_TRUE(channel.playing());
  EXPECT_LE(channel.heardFrame(framesToNs(10.0 * kBlock)), kBlock + kBlock / 2);
  pcm->publish(kFrames);
  while (channel.playing()) {
    const std::vector<std::int32_t> block = pull(channel, framesToNs(static_cast<double>(heard.size())));
    for (std::size_t i = 0; i < kBlock; ++i) heard.push_back(block[2 * i]);
  }
  std::vector<std::int32_t> sound;
  for (std::int32_t value : heard)
    if (value != 0) sound.push_back(value);
  std::vector<std::int32_t> expected(kFrames);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(sound, expected);
  EXPECT_EQ(std::count(heard.begin(), heard.begin() + 3 * kBlock, 0), static_cast<std::ptrdiff_t>(kBlock + kBlock / 2));
}

// A device pulling blocks in real time: between blocks the position moves on with the clock,
// one block behind what was mixed, never stepping back.
TEST_F(FakeDevice, PositionAdvancesSmoothlyBetweenBlocks) {
  BassChannel channel(*pcm_, true, kLatency);
  const std::int64_t start = 5'000'000'000;
  channel.play(false, start);
  EXPECT_EQ(channel.heardFrame(start), 0u);
  std::uint64_t previous = 0;
  for (int k = 0; k < 400; ++k) {
    const double blockStart = static_cast<double>(k) * kBlock;
    pull(channel, start + framesToNs(blockStart));
    for (double step : {0.0, 0.25, 0.5, 0.75}) {
      const double at = blockStart + step * kBlock;
      const std::uint64_t heard = channel.heardFrame(start + framesToNs(at));
      const double expected = std::max(0.0, at - static_cast<double>(kBlock));
      ASSERT_NEAR(static_cast<double>(heard), expected, 1.0) << "block " << k << " + " << step;
      ASSERT_GE(heard, previous);
      previous = heard;
    }
  }
}

// Late and early device blocks: the position never steps back and never passes what was mixed.
TEST_F(FakeDevice, PositionStaysMonotonicUnderJitter) {
  BassChannel channel(*pcm_, true, kLatency);
  channel.play(false, 0);
  const double jitter[] = {0.0, 0.9, -0.6, 0.3, 1.8, -0.9, 0.0};
  std::uint64_t previous = 0;
  std::uint64_t mixed = 0;
  for (int k = 0; k < 70; ++k) {
    const double due = static_cast<double>(k) * kBlock;
    const double late = jitter[k % 7] * kBlock;
    pull(channel, framesToNs(due + std::max(late, -due)));
    mixed += kBlock;
    for (double step : {0.1, 0.6, 1.4, 3.0}) {
      const std::uint64_t heard = channel.heardFrame(framesToNs(due + step * kBlock));
      ASSERT_GE(heard, previous);
      ASSERT_LE(heard, mixed);
      previous = heard;
    }
  }
}

// Without a device, the position is the monotonic clock since play.
TEST_F(FakeDevice, WithoutDeviceThePositionIsTheClock) {
  BassChannel channel(*pcm_, false, 0);
  channel.play(false, 1'000);
  EXPECT_EQ(channel.heardFrame(1'000), 0u);
  EXPECT_EQ(channel.heardFrame(1'000 + 500'000'000), kRate / 2);
  EXPECT_EQ(channel.heardFrame(1'000 + 3'600'000'000'000), (*pcm_)->frames());
}

}  // namespace
