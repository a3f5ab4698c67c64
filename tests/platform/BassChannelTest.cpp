// The audio layer's playback against a device driven by the test: what it mixes and the
// position it reports between device blocks.

#include "platform/BassChannel.h"
#include "platform/BassDecoder.h"
#include "tests/platform/MusicDecode.h"

#include <gtest/gtest.h>

#include <memory>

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
    const std::vector<std::uint8_t> bytes = readBytes(musicTrackPath());
    BassDecodeResult decoded = bassDecodeMp3(bytes.data(), bytes.size(), true, kRate);
    pcm_ = new std::shared_ptr<const BassPcm>(std::make_shared<const BassPcm>(std::move(decoded.pcm)));
    reference_ = new ReferenceDecode(decodeWithMpg123(musicTrackPath(), true));
  }
  static void TearDownTestSuite() {
    delete pcm_;
    delete reference_;
  }
  void SetUp() override { ASSERT_FALSE((*pcm_)->samples.empty()) << musicTrackPath() << " did not decode"; }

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

TEST_F(FakeDevice, DecodesExactlyWhatLibmpg123Decodes) {
  const BassPcm& pcm = **pcm_;
  EXPECT_EQ(pcm.rate, kRate);
  EXPECT_EQ(pcm.channels, 1u);
  EXPECT_EQ(pcm.samples, reference_->samples);
}

// The device hears the track from its first sample on, sample for sample, to the end.
TEST_F(FakeDevice, PlaysTheTrackFromItsFirstSampleToItsEnd) {
  BassChannel channel(*pcm_, true, kLatency);
  channel.play(false, 0);
  const auto& reference = reference_->samples;
  std::size_t played = 0;
  for (std::int64_t k = 0; channel.playing(); ++k) {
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
