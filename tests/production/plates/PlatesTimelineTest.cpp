// The whole "Gostek" section played through the real timeline script, frame by frame as the Demo
// plays it while the scene is current: the shots and forms it cuts to, the flashes, the grain
// fade-in and the distortion bursts.

#include "production/Timeline.h"
#include "tests/production/plates/PlatesFixture.h"

#include <cmath>
#include <map>
#include <string>

namespace {

constexpr double kDemoEnd = 179.997525;
// The values by tenth of a second are those of the last frame that rounds to it.
constexpr double kTenthError = 0.05 + 1.0 / 30.0;

struct ShotChange {
  double time;
  std::int32_t shot;
  bool plates;
};

class PlatesTimeline : public PlatesFixture {
protected:
  void SetUp() override {
    PlatesFixture::SetUp();
    timeline.load();
    timeline.onInstant = {scene.get(), [](void* plates, TimelineEvent* e) { sceneOf(plates).onEvent(*e); }};
    timeline.onBegin = {scene.get(), [](void* plates, TimelineEvent* e) { sceneOf(plates).onEventBegin(*e); }};
    timeline.onProgress = {scene.get(), [](void* plates, TimelineEvent* e, float p) {
                             sceneOf(plates).onEventProgress(*e, p);
                           }};
  }

  static Plates& sceneOf(void* context) { return *static_cast<Plates*>(context); }

  // The frames from the section's start to the end of the demo: timeline, then the scene.
  void play() {
    double now = kSectionStart - kFrame / 2;
    ShotChange current{0.0, scene->shotIndex, platesMode};
    while (now < kDemoEnd) {
      now += kFrame;
      setClocks(now, now - kSectionStart, kFrame);
      const float flashBefore = scene->flash;
      timeline.update(static_cast<float>(now));
      if (scene->flash == 2.0f) fxFlashes.push_back(now);
      if (scene->flash == 10.0f && flashBefore != 10.0f) bursts.push_back(now);
      if (scene->shotIndex != current.shot || platesMode != current.plates) {
        current = {now, scene->shotIndex, platesMode};
        changes.push_back(current);
      }
      scene->update();
      progressAt[static_cast<int>(std::lround(now * 10.0))] = platesShotProgress;
      grainAt[static_cast<int>(std::lround(now * 10.0))] = scene->grainParams[1];
    }
  }

  Timeline timeline;
  std::vector<ShotChange> changes;
  std::vector<double> fxFlashes;
  std::vector<double> bursts;
  std::map<int, float> progressAt;  // by tenths of a second
  std::map<int, float> grainAt;
};

TEST_F(PlatesTimeline, TheSectionCutsItsShotsAndFormsOnTheMusic) {
  play();
  const ShotChange expected[] = {
      {133.747661, 0, false}, {135.121438, 4, false}, {139.217398, 2, false}, {141.985116, 0, true},
      {144.731891, 2, false}, {147.467262, 1, false}, {155.417445, 3, true},  {161.181810, 5, false},
  };
  ASSERT_EQ(changes.size(), std::size(expected));
  for (std::size_t i = 0; i < changes.size(); ++i) {
    EXPECT_NEAR(changes[i].time, expected[i].time, kFrame) << "change " << i;
    EXPECT_EQ(changes[i].shot, expected[i].shot) << "change " << i;
    EXPECT_EQ(changes[i].plates, expected[i].plates) << "change " << i;
  }
  EXPECT_EQ(cameraCutCount, 12);

  // The first shot at 0.1 per second; the pull-back at 0.15, held at its end.
  EXPECT_NEAR(progressAt[1350], 0.1 * (135.0 - kSectionStart), 0.1 * kTenthError);
  EXPECT_NEAR(progressAt[1660], 0.15 * (166.0 - 161.181810), 0.15 * kTenthError);
  EXPECT_EQ(progressAt[1700], 1.0f);
  EXPECT_EQ(scene->shotIndex, Plates::kPullBackShot);
}

TEST_F(PlatesTimeline, FlashesFireOnTheirEventsAndTheBurstsRepeatUntilTheEnd) {
  play();
  const double fx[] = {134.296434, 138.542677, 149.522634, 155.417445, 172.601460};
  ASSERT_EQ(fxFlashes.size(), std::size(fx));
  for (std::size_t i = 0; i < fxFlashes.size(); ++i) EXPECT_NEAR(fxFlashes[i], fx[i], kFrame) << "flash " << i;

  // The bursts: from the start of "Distortions2", each 2 s and a frame after the last, except
  // the one the flash at 172.6 s cut short, which re-arms a frame after its 0.4 s.
  ASSERT_GE(bursts.size(), 5u);
  EXPECT_NEAR(bursts[0], 168.076363, kFrame);
  for (std::size_t i = 1; i < bursts.size(); ++i) {
    const double gap = bursts[i] - bursts[i - 1];
    const bool cutShort = bursts[i - 1] < fx[4] && fx[4] < bursts[i];
    const double expectedGap = cutShort ? (fx[4] - bursts[i - 1]) + 0.4 + kFrame : 2.0 + kFrame;
    EXPECT_NEAR(gap, expectedGap, 1.5 * kFrame) << "burst " << i << " at " << bursts[i];
  }
  EXPECT_GT(bursts.back(), kDemoEnd - 2.0 - 2 * kFrame);
}

TEST_F(PlatesTimeline, TheGrainFadesInOverTheDistortionsAndStays) {
  play();
  EXPECT_EQ(grainAt[1600], 0.0f);
  const double length = 173.269434 - 164.076363;
  EXPECT_NEAR(grainAt[1687], (168.7 - 164.076363) / length, kTenthError / length);
  EXPECT_EQ(grainAt[1740], 1.0f);
  EXPECT_EQ(grainAt[1799], 1.0f);
}

}  // namespace
