#include "production/Demo.h"

#include "engine/Timer.h"
#include "production/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Writes each call it receives as "<scene index> <call> <event name>" into a log shared by all
// five scenes; progress is logged apart, since it comes every frame.
class RecordingScene : public Scene {
public:
  RecordingScene(int index, std::vector<std::string>& calls, std::vector<std::string>& progress)
      : Scene(nullptr, nullptr, nullptr), index(index), calls(calls), progress(progress) {}

  void init() override {}
  void update() override { record("update", ""); }
  void render(const GBuffer&) override {}
  void release() override {}
  void onKey(const KeyEvent&) override { record("key", ""); }
  void onEvent(const TimelineEvent& event) override { record("instant", event.name); }
  void onEventBegin(const TimelineEvent& event) override { record("begin", event.name); }
  void onEventEnd(const TimelineEvent& event) override { record("end", event.name); }
  void onEventProgress(const TimelineEvent& event, float value) override {
    progress.push_back(std::to_string(index) + " " + event.name + " " + std::to_string(value));
  }

private:
  void record(const char* call, const std::string& name) {
    calls.push_back(std::to_string(index) + " " + call + (name.empty() ? "" : " " + name));
  }

  int index;
  std::vector<std::string>& calls;
  std::vector<std::string>& progress;
};

// A Demo whose five scenes record what reaches them, with the embedded script loaded and the
// handlers attached, and the timeline driven at 60 frames per second.
class DemoEvents : public testing::Test {
protected:
  static constexpr double kFrame = 1.0 / 60.0;

  void SetUp() override {
    for (int i = 0; i < SceneCount; ++i) demo.scenes.push_back(std::make_unique<RecordingScene>(i, calls, progress));
    demo.timeline.load();
    demo.attachTimelineHandlers();
    globalTimer.delta = kFrame;
    quitRequested = false;
  }

  void TearDown() override {
    demo.scenes.clear();
    quitRequested = false;
  }

  // Frames from `from` while t < until, as Demo::update feeds the timeline; gives the trace.
  std::string play(double from, double until) {
    return traced([&] {
      for (double t = from; t < until; t += kFrame) demo.timeline.update(static_cast<float>(t));
    });
  }

  // What the action prints on the standard output.
  template <class Action>
  static std::string traced(Action action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
  }

  // Skips the timeline ahead without delivering anything: what began or ended before t counts
  // as begun or ended.
  void skipTo(double t) {
    for (TimelineEvent& event : demo.timeline.events) {
      if (event.start < t) event.started = true;
      if ((event.instant ? event.start : event.end) < t) event.finished = true;
    }
  }

  Demo demo;
  std::vector<std::string> calls;
  std::vector<std::string> progress;
};

TEST_F(DemoEvents, OpeningSectionReachesTheOpeningSceneTwiceWithoutRestartingItsTimer) {
  sceneTimer.total = 3.5;
  EXPECT_EQ(play(5.40, 5.46), "5.434899 43.236111 Helm + Tunel\n");
  EXPECT_THAT(calls, ElementsAre("0 begin Helm + Tunel", "0 begin Helm + Tunel"));
  EXPECT_EQ(demo.currentScene, SceneCosmicGate);
  EXPECT_EQ(sceneTimer.total, 3.5);
}

TEST_F(DemoEvents, SecondSectionSwitchesScenesAndRestartsTheSceneTimer) {
  skipTo(43.22);
  sceneTimer.total = 40.0;
  EXPECT_EQ(play(43.22, 43.26), "43.236111 65.175783 Krysztalki + obelisk\n43.236111 62.991375 Demo Start\n");
  // The ends of the opening section and of its last transition come first in the script;
  // "Demo Start" begins in the same frame, after the switch.
  EXPECT_THAT(calls, ElementsAre("0 end Helm + Tunel", "0 end Transition Echo", "0 begin Krysztalki + obelisk", "1 begin Krysztalki + obelisk",
                                 "1 begin Demo Start", "1 begin Demo Start"));
  EXPECT_EQ(demo.currentScene, SceneCrystals);
  EXPECT_LT(sceneTimer.total, 1.0);
}

TEST_F(DemoEvents, TheWholeScriptVisitsTheScenesInOrderAndEndsTheDemo) {
  struct Switch {
    double t;
    std::int32_t scene;
  };
  std::vector<Switch> switches;
  std::int32_t current = demo.currentScene;
  const std::string out = traced([&] {
    for (double t = 0.0; t < 181.0 && !quitRequested; t += kFrame) {
      demo.timeline.update(static_cast<float>(t));
      if (demo.currentScene != current) switches.push_back({t, current = demo.currentScene});
    }
  });
  const Switch expected[] = {{43.236111, SceneCrystals}, {89.526458, SceneMetaballs}, {111.799920, SceneJalousies},
                             {133.747661, ScenePlates}};
  ASSERT_EQ(switches.size(), std::size(expected));
  for (std::size_t i = 0; i < switches.size(); ++i) {
    EXPECT_EQ(switches[i].scene, expected[i].scene);
    EXPECT_GT(switches[i].t, expected[i].t - 1e-5);
    EXPECT_LE(switches[i].t, expected[i].t + kFrame);
  }
  EXPECT_TRUE(quitRequested);
  EXPECT_NE(out.find("169.268310 179.997525 SEE YOU\n"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - 31), "179.997525 183.092245 DEMO END\n");
}

TEST_F(DemoEvents, InstantProgressAndEndReachOnlyTheCurrentScene) {
  demo.currentScene = SceneMetaballs;
  TimelineEvent event{50.0, 60.0, "Probe", false, false, false};
  const std::string out = traced([&] {
    Demo::onTimelineEvent(&demo, &event);
    Demo::onTimelineEventProgress(&demo, &event, 0.25f);
    Demo::onTimelineEventEnd(&demo, &event);
  });
  EXPECT_THAT(calls, ElementsAre("2 instant Probe", "2 end Probe"));
  EXPECT_THAT(progress, ElementsAre("2 Probe 0.250000"));
  // Only the instant event is traced.
  EXPECT_EQ(out, "50.000000 60.000000 Probe\n");
}

TEST_F(DemoEvents, AnUnknownRangedEventReachesTheCurrentSceneTwice) {
  demo.currentScene = SceneJalousies;
  sceneTimer.total = 7.0;
  TimelineEvent event{112.0, 115.0, "kamera!", false, false, false};
  EXPECT_EQ(traced([&] { Demo::onTimelineEventBegin(&demo, &event); }), "112.000000 115.000000 kamera!\n");
  EXPECT_THAT(calls, ElementsAre("3 begin kamera!", "3 begin kamera!"));
  EXPECT_EQ(demo.currentScene, SceneJalousies);
  EXPECT_EQ(sceneTimer.total, 7.0);
}

TEST_F(DemoEvents, DemoEndPrintsAndQuitsWithoutReachingAnyScene) {
  demo.currentScene = ScenePlates;
  TimelineEvent* end = demo.timeline.find("DEMO END");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(traced([&] { Demo::onTimelineEventBegin(&demo, end); }), "179.997525 183.092245 DEMO END\n");
  EXPECT_TRUE(quitRequested);
  EXPECT_THAT(calls, IsEmpty());
}

TEST_F(DemoEvents, EscapePressedQuitsAndNoKeyReachesTheScenes) {
  const KeyEvent ignored[] = {{KeyEscape, 0}, {KeyA, 1}, {KeyEnter, 1}, {KeyNone, 1}, {KeyF12, 0}};
  for (const KeyEvent& key : ignored) {
    demo.onKey(key);
    EXPECT_FALSE(quitRequested) << key.key << " " << key.pressed;
  }
  demo.onKey({KeyEscape, 1});
  EXPECT_TRUE(quitRequested);
  EXPECT_THAT(calls, IsEmpty());
}

}  // namespace
