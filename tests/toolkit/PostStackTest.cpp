/*
 * Queues post effects on the suite's shared PostStack, applies them and reads the targets back to
 * see where each entry read and wrote. The routing test fills the source, final, ping and pong
 * targets with four different colours, so a colour found afterwards tells which target it came
 * from. The shared stack lives as long as the suite, so a test must leave its queue empty for the
 * next one. Tests that need untouched effect state or a known random sequence build a PostStack of
 * their own and set up just the effect they check. The last two tests need no device.
 */
#include "engine/Random.h"
#include "tests/toolkit/PostFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Grain with fade-in 0 passes its input through; tone mapping with exposure 0 gives black:
// together they show which target each entry read.
PostEffectEntry passThrough() {
  // The type is set by hand because setPostEffectDefaults fills in parameters and leaves the type
  // alone.
  PostEffectEntry entry;
  entry.type = PostEffectType::Grain;
  setPostEffectDefaults(entry, PostEffectType::Grain);
  return entry;
}

// Black output whatever the input, so a black target shows that this entry wrote it or that a
// later one copied it.
PostEffectEntry blackout() {
  PostEffectEntry entry;
  entry.type = PostEffectType::ToneMapping;
  entry.param1 = 0.0f;
  return entry;
}

PostEffectEntry none() { return PostEffectEntry{}; }

// With these weights the output equals the effect's source input, which makes it visible that
// feedback reads the stack's source and not the output of the entry before it.
PostEffectEntry feedbackOfCurrent() {
  PostEffectEntry entry;
  entry.type = PostEffectType::Feedback;
  entry.param1 = 0.0f;  // no history
  entry.param2 = 1.0f;
  return entry;
}

// The four colours differ from each other and from black, otherwise a wrong route could give the
// right result.
constexpr std::uint32_t kSource = 0x3366CCFF;  // packed as 0xRRGGBBAA
constexpr std::uint32_t kStaleFinal = 0x10203040;
constexpr std::uint32_t kStalePing = 0xC0A08060;
constexpr std::uint32_t kStalePong = 0x20E04080;

// 0xRRGGBBAA to the read-back order 0xAABBGGRR.
std::uint32_t asRead(std::uint32_t packed) {
  // Reverses the byte order: 0x3366CCFF becomes 0xFFCC6633, with red in the lowest byte.
  return ((packed >> 24) & 0xFF) | (((packed >> 16) & 0xFF) << 8) | (((packed >> 8) & 0xFF) << 16) |
         ((packed & 0xFF) << 24);
}

// The first texel of a half-float target as a packed colour, each channel rounded to 8 bits.
std::uint32_t packedHalf(const std::vector<float>& texels) {
  // Red is shifted in first and ends in the top byte, giving the same order as the fill colours.
  // Rounding absorbs the half-float error: 0x33 is stored as about 0.2, and 0.2 * 255 rounds back
  // to 51.
  std::uint32_t packed = 0;
  for (int c = 0; c < 4; ++c)
    packed = (packed << 8) | static_cast<std::uint32_t>(std::lround(std::clamp(texels[c], 0.0f, 1.0f) * 255.0f));
  return packed;
}

using PostRouting = PostTest;

struct Route {
  const char* name;
  std::vector<PostEffectEntry> entries;
  std::uint32_t finalColour;  // what the final target holds afterwards
  // Pong stands before ping here because the first entry of a longer queue writes pong and the
  // second writes ping. The initialisers below rely on this order.
  std::uint32_t pongColour;
  std::uint32_t pingColour;
};

TEST_F(PostRouting, EntriesChainFromSourceThroughPongAndPingToTheFinalTarget) {
  const std::uint32_t black = 0x000000FF;
  // Worked through for three entries: the grain copies the source to pong, the tone mapping writes
  // black to ping, and the last grain copies ping to the final target. An entry of type None draws
  // nothing but still takes its turn, so in the last route the third entry reads a ping target
  // that still holds its fill colour.
  const Route routes[] = {
      {"empty queue", {}, kStaleFinal, kStalePong, kStalePing},
      {"one entry", {blackout()}, black, kStalePong, kStalePing},
      {"two entries", {blackout(), passThrough()}, black, black, kStalePing},
      {"three entries", {passThrough(), blackout(), passThrough()}, black, kSource, black},
      {"feedback reads the source", {blackout(), feedbackOfCurrent(), passThrough()}, kSource, black, kSource},
      {"none last", {blackout(), none()}, kStaleFinal, black, kStalePing},
      {"none in the middle passes its stale target on", {blackout(), none(), passThrough()}, kStalePing, black,
       kStalePing},
  };
  auto source = texture(kFormatRGBA16F);
  auto finalTarget = texture(kFormatRGBA8);
  for (const Route& route : routes) {
    SCOPED_TRACE(route.name);
    // Refilled for each route, because the route before has overwritten some of the targets.
    fill(source.get(), kSource);
    fill(finalTarget.get(), kStaleFinal);
    fill(stack()->pingTarget.get(), kStalePing);
    fill(stack()->pongTarget.get(), kStalePong);
    for (const PostEffectEntry& entry : route.entries) push(entry);
    apply(source.get(), finalTarget.get());
    // Applying must empty the queue, or the next route would run these entries again.
    EXPECT_EQ(stack()->queueCount, 0);
    EXPECT_EQ(readPixels(finalTarget.get())[kWidth * 10 + 20], asRead(route.finalColour));
    EXPECT_EQ(packedHalf(readHalfTexels(stack()->pongTarget.get())), route.pongColour);
    EXPECT_EQ(packedHalf(readHalfTexels(stack()->pingTarget.get())), route.pingColour);
  }
}

TEST_F(PostRouting, FeedbackHistoryStartsAtZeroAndKeepsTheLastResult) {
  // A separate stack, since the shared one's history may already hold results from another test.
  PostStack fresh;
  fresh.feedback.init(adapter(), *currentScreen);
  for (float value : readHalfTexels(fresh.feedback.historyTarget.get())) ASSERT_EQ(value, 0.0f);

  // The first frame mixes the source with the zero history; the next one mixes with that.
  auto source = texture(kFormatRGBA16F);
  fill(source.get(), 0xFFFFFFFF);
  auto output = texture(kFormatRGBA16F);
  fresh.feedback.previousFrameInfluence = 0.5f;
  fresh.feedback.currentFrameIntensity = 1.0f;
  // Half of the white source plus half of the zero history gives 0.5, which is also stored as the
  // new history. The second call gives 0.5 * 1 + 0.5 * 0.5 = 0.75.
  fresh.feedback.apply(context(), source.get(), output.get());
  EXPECT_FLOAT_EQ(readHalfTexels(output.get())[0], 0.5f);
  EXPECT_FLOAT_EQ(readHalfTexels(fresh.feedback.historyTarget.get())[0], 0.5f);
  fresh.feedback.apply(context(), source.get(), output.get());
  EXPECT_FLOAT_EQ(readHalfTexels(output.get())[0], 0.75f);
}

TEST_F(PostRouting, AmbientOcclusionSetUpDrawsTexelsThenOffsets) {
  // Records the draws that the set-up is expected to consume: 64 for the random texture, then one
  // for each sample offset. The same seed is set again below so that init sees the same sequence.
  seedRandom(2024);
  int draws[78];
  for (int& draw : draws) draw = randomDraw();
  const std::uint32_t after78 = randomState();

  seedRandom(2024);
  PostStack fresh;
  fresh.ambientOcclusion.init(adapter(), *currentScreen, 45.0f, 2048.0f);
  // An equal state shows that init made exactly 78 draws, neither more nor fewer.
  EXPECT_EQ(randomState(), after78);

  const std::uint32_t firstTexel = readPixels(fresh.ambientOcclusion.randomTexture.get())[0];
  // The scaled value is truncated, not rounded: a draw of 16384 gives 127.504 and is stored as
  // 127.
  for (int c = 0; c < 4; ++c)
    EXPECT_EQ(channel(firstTexel, c), static_cast<int>(static_cast<float>(draws[c]) / 32767.0f * 255.0f));

  // Each length follows from its own draw, from 0.24 for a draw of 0 up to 1 for 32767, so no
  // offset collapses onto the centre.
  for (int i = 0; i < SsaoEffect::kOffsetCount; ++i) {
    const Vector4& offset = fresh.ambientOcclusion.sampleOffsets[i];
    const float length = std::sqrt(dot3(offset, offset));
    EXPECT_NEAR(length, static_cast<float>(draws[64 + i]) / 32767.0f * 0.76f + 0.24f, 1e-5f) << "offset " << i;
    EXPECT_EQ(offset.w, 0.0f);
  }
  // The first offset points along (1, 1, 1), the ninth along -x.
  const Vector4 first = fresh.ambientOcclusion.sampleOffsets[0];
  EXPECT_NEAR(first.x, first.y, 1e-6f);
  EXPECT_NEAR(first.y, first.z, 1e-6f);
  EXPECT_GT(first.x, 0.0f);
  EXPECT_LT(fresh.ambientOcclusion.sampleOffsets[8].x, 0.0f);
  EXPECT_EQ(fresh.ambientOcclusion.sampleOffsets[8].y, 0.0f);

  // The angle is in degrees and half of it is used: tan(22.5 degrees) * 2048 is about 848.3 for y,
  // and the 64 x 48 aspect widens that to about 1131.1 for x.
  const float t = std::tan(45.0f * 3.14159265f / 180.0f * 0.5f);
  EXPECT_FLOAT_EQ(fresh.ambientOcclusion.frustumCorner.x, (64.0f / 48.0f) * (t * 2048.0f));
  EXPECT_FLOAT_EQ(fresh.ambientOcclusion.frustumCorner.y, t * 2048.0f);
  EXPECT_EQ(fresh.ambientOcclusion.frustumCorner.z, 2048.0f);
  EXPECT_EQ(fresh.ambientOcclusion.screenSize[0], 64.0f);
  EXPECT_EQ(fresh.ambientOcclusion.screenSize[1], 48.0f);
  EXPECT_EQ(fresh.ambientOcclusion.surfaceEpsilon, 0.08f);
}

TEST_F(PostRouting, EntryParametersReachTheirEffects) {
  auto source = texture(kFormatRGBA16F);
  auto finalTarget = texture(kFormatRGBA8);
  PostEffectEntry vhs;
  vhs.type = PostEffectType::Vhs;
  vhs.param1 = 1.0f;
  vhs.param2 = 0.25f;
  PostEffectEntry ssao;
  ssao.type = PostEffectType::Ssao;
  setPostEffectDefaults(ssao, PostEffectType::Ssao);
  // The third parameter keeps its default, which is why fadeStart is expected to be 0.3 below.
  ssao.param1 = 0.035f;
  ssao.param2 = 4.0f;
  ssao.param4 = 2.0f;
  ssao.param5 = 0.008f;  // not an input of the effect
  PostEffectEntry dof;
  dof.type = PostEffectType::DepthOfField;
  setPostEffectDefaults(dof, PostEffectType::DepthOfField);
  dof.param1 = 0.22f;
  auto normalDepth = texture(kFormatRGBA16F);
  auto depth = texture(kFormatRGBA16F);
  for (const PostEffectEntry& entry : {vhs, ssao, dof}) push(entry);
  apply(source.get(), finalTarget.get(), normalDepth.get(), depth.get());
  EXPECT_EQ(stack()->vhs.strength, 1.0f);
  EXPECT_EQ(stack()->vhs.desync, 0.25f);
  EXPECT_EQ(stack()->ambientOcclusion.occlusionRadius, 0.035f);
  EXPECT_EQ(stack()->ambientOcclusion.fadeEnd, 4.0f);
  EXPECT_EQ(stack()->ambientOcclusion.fadeStart, 0.3f);
  EXPECT_EQ(stack()->ambientOcclusion.power, 2.0f);
  EXPECT_EQ(stack()->ambientOcclusion.surfaceEpsilon, 0.08f);
  EXPECT_EQ(stack()->depthOfField.focalLength, 0.22f);
  EXPECT_EQ(stack()->depthOfField.focusDistance, 5.0f);
  EXPECT_EQ(stack()->depthOfField.aperture, 0.16071428f);

  // A lens focused at its own focal length has no circle of confusion to compute.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Focus distance and focal length are now both 0.22, and applying must end in a fatal error.
  dof.param2 = dof.param1;
  push(dof);
  EXPECT_DEATH(apply(source.get(), finalTarget.get(), normalDepth.get(), depth.get()), "depth of field");
  // The death test runs apply in a child process, so in this process the entry is still queued and
  // would leak into the next test.
  stack()->queueCount = 0;
}

TEST_F(PostRouting, TargetsHaveTheScreenSizeOrHalfOfIt) {
  // The queue has its ten slots from init on; queueCount tells how many are in use.
  EXPECT_EQ(stack()->queue.size(), 10u);
  for (const GpuResource* target : {stack()->pingTarget.get(), stack()->pongTarget.get(),
                                    stack()->feedback.historyTarget.get(), stack()->depthOfField.blurredTarget.get()}) {
    EXPECT_EQ(target->desc.width, kWidth);
    EXPECT_EQ(target->desc.height, kHeight);
    EXPECT_EQ(target->desc.format, kFormatRGBA16F);
    EXPECT_EQ(target->desc.flags, 0x10009u);
  }
  EXPECT_EQ(stack()->bloom.bloomTargetA->desc.width, kWidth / 2);
  EXPECT_EQ(stack()->bloom.bloomTargetA->desc.format, kFormatRGBA8);
  EXPECT_EQ(stack()->brightnessAccumulation.halfSizeTarget->desc.height, kHeight / 2);
  EXPECT_EQ(stack()->ambientOcclusion.randomTexture->desc.flags, 0x10101u);
}

TEST(PostEffectDefaults, OverwriteOnlyTheParametersOfTheirType) {
  PostEffectEntry bloom;
  setPostEffectDefaults(bloom, PostEffectType::Bloom);
  EXPECT_EQ(bloom.type, PostEffectType::None);  // the type field is the caller's
  EXPECT_FLOAT_EQ(bloom.param6, 50.0f);

  // Starts from the bloom values, so a parameter that grain has no default for shows up as the 50
  // left in param6.
  PostEffectEntry grain = bloom;
  grain.type = PostEffectType::Grain;
  setPostEffectDefaults(grain, PostEffectType::Grain);
  EXPECT_EQ(grain.param1, 8.0f);
  EXPECT_EQ(grain.param2, 0.0f);
  EXPECT_EQ(grain.param3, 1.5f);
  EXPECT_EQ(grain.param4, 1.0f);
  EXPECT_EQ(grain.param5, 1.0f);
  EXPECT_EQ(grain.param6, 50.0f);

  PostEffectEntry ssao = bloom;
  setPostEffectDefaults(ssao, PostEffectType::Ssao);
  EXPECT_EQ(ssao.param5, 0.08f);
  EXPECT_EQ(ssao.param6, 50.0f);

  // For these type values there are no defaults to write, and the entry must stay as it was, byte
  // for byte.
  for (int type : {-1, 1, 9, 10, -7}) {
    PostEffectEntry untouched = bloom;
    setPostEffectDefaults(untouched, static_cast<PostEffectType>(type));
    EXPECT_EQ(std::memcmp(&untouched, &bloom, sizeof bloom), 0) << "type " << type;
  }
  PostEffectEntry accumulation;
  setPostEffectDefaults(accumulation, PostEffectType::BrightnessAccumulation);
  EXPECT_FLOAT_EQ(accumulation.param3, 0.7853982f);
  EXPECT_FLOAT_EQ(accumulation.param4, -0.7853982f);
}

TEST(PostQueue, AnEleventhPushIsRefusedBeforeAnyWrite) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  PostStack stack;
  EXPECT_DEATH(stack.push(PostEffectEntry{}), "post-processing queue full");  // not set up: no room
  // Sizing the queue by hand replaces init, so the test can fill it without a device.
  stack.queue.resize(PostStack::kQueueSize);
  PostEffectEntry entry;
  entry.type = PostEffectType::Vhs;
  for (int i = 0; i < PostStack::kQueueSize; ++i) stack.push(entry);
  EXPECT_EQ(stack.queueCount, 10);
  EXPECT_DEATH(stack.push(entry), "Fatal error: Programming error: post-processing queue full");
}

}  // namespace
