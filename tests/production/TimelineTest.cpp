/*
 * Checks that a timeline script is parsed into events and that update turns a music time into
 * instant, begin, progress and end callbacks. The fixture registers itself with those callbacks
 * and logs what arrives, so a test loads a script, steps time through frame and compares the calls
 * with the expected list. Instant events also depend on globalTimer.delta, the length of a frame
 * step, which is shared global state. Events keep their started and finished marks between
 * updates, so the order of the times in a test matters.
 */
#include "engine/Timer.h"
#include "production/Timeline.h"
#include "production/TimelineScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Records every callback as "kind name" (progress as "progress name p").
class TimelineTest : public ::testing::Test {
protected:
  // Each callback pairs a context pointer with a captureless lambda. The fixture passes itself as
  // the context, which is how the lambdas reach calls_ and progress_.
  void SetUp() override {
    timeline_.onInstant = {this, [](void* self, TimelineEvent* e) { record(self, "instant " + e->name); }};
    timeline_.onBegin = {this, [](void* self, TimelineEvent* e) { record(self, "begin " + e->name); }};
    timeline_.onEnd = {this, [](void* self, TimelineEvent* e) { record(self, "end " + e->name); }};
    timeline_.onProgress = {this, [](void* self, TimelineEvent* e, float p) {
                              static_cast<TimelineTest*>(self)->progress_.push_back(p);
                              record(self, "progress " + e->name);
                            }};
    // This global sets how near an instant event must be to fire. It is set again for each test
    // because some tests change it.
    globalTimer.delta = 1.0 / 60.0;
  }

  static void record(void* self, const std::string& what) { static_cast<TimelineTest*>(self)->calls_.push_back(what); }

  // Runs one update and returns only its calls. progress_ is cleared as well, so progress_[0] is
  // the first progress value of this frame.
  std::vector<std::string> frame(float t) {
    calls_.clear();
    progress_.clear();
    timeline_.update(t);
    return calls_;
  }

  Timeline timeline_;
  std::vector<std::string> calls_;
  std::vector<float> progress_;
};

using Calls = std::vector<std::string>;

TEST_F(TimelineTest, TheEmbeddedScriptHolds161Events) {
  const std::string script = timelineScript;
  EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 161);
  EXPECT_EQ(script.find('\r'), std::string::npos);
  // The inner find locates the first newline and the outer one the second, so this compares the
  // first two lines. The second has a space instead of a tab before its name, and the parser must
  // accept both.
  EXPECT_EQ(script.substr(0, script.find('\n', script.find('\n') + 1) + 1),
            "5.434899\t43.236111\tHelm + Tunel\n7.403937\t7.403937 =DURNEL=\n");

  timeline_.load();
  ASSERT_EQ(timeline_.events.size(), 161u);
  const TimelineEvent& durnel = timeline_.events[1];
  EXPECT_EQ(durnel.start, 7.403937);
  EXPECT_EQ(durnel.end, 7.403937);
  EXPECT_EQ(durnel.name, "=DURNEL=");
  EXPECT_TRUE(durnel.instant);
  EXPECT_EQ(timeline_.events.front().name, "Helm + Tunel");
  EXPECT_FALSE(timeline_.events.front().instant);
  EXPECT_EQ(timeline_.events.back().name, "DEMO END");
  EXPECT_EQ(timeline_.events.back().end, 183.092245);
  const auto instants = std::count_if(timeline_.events.begin(), timeline_.events.end(),
                                      [](const TimelineEvent& e) { return e.instant; });
  // 137 instants out of 161 events leave 24 ranged ones.
  EXPECT_EQ(instants, 137);
  for (const TimelineEvent& e : timeline_.events) {
    EXPECT_FALSE(e.started || e.finished) << e.name;
    EXPECT_EQ(e.name.find_first_of("\t\n"), std::string::npos) << e.name;
    EXPECT_NE(e.name.front(), ' ') << e.name;
  }
}

TEST_F(TimelineTest, FindGivesTheFirstEventOfExactlyThatName) {
  timeline_.load();
  ASSERT_NE(timeline_.find("FX"), nullptr);
  // Comparing addresses proves that the earliest event of this name is returned and not a later
  // one.
  EXPECT_EQ(timeline_.find("FX"), &timeline_.events[2]);
  EXPECT_EQ(timeline_.find("SEE YOU")->start, 169.268310);
  EXPECT_EQ(timeline_.find("fx"), nullptr);
  EXPECT_EQ(timeline_.find("Helm"), nullptr);
  EXPECT_EQ(timeline_.find("SEE YOU "), nullptr);
}

// The event ends once at 65.175783 but keeps reporting progress 1 until start + end = 43.236111 +
// 65.175783 = 108.411894. That is why 108.4 still gives a call and 108.42 gives none.
TEST_F(TimelineTest, RangedEventsStayActiveUntilStartPlusEnd) {
  timeline_.loadScript("43.236111\t65.175783\tKrysztalki + obelisk\n");
  EXPECT_EQ(frame(43.0f), Calls{});
  EXPECT_EQ(frame(50.0f), (Calls{"begin Krysztalki + obelisk", "progress Krysztalki + obelisk"}));
  EXPECT_NEAR(progress_[0], (50.0 - 43.236111) / 21.939672, 1e-6);
  EXPECT_NEAR(progress_[0], 0.3083, 1e-4);
  EXPECT_EQ(frame(65.0f), Calls{"progress Krysztalki + obelisk"});
  EXPECT_LT(progress_[0], 1.0f);
  EXPECT_EQ(frame(65.2f), (Calls{"progress Krysztalki + obelisk", "end Krysztalki + obelisk"}));
  EXPECT_EQ(progress_[0], 1.0f);
  EXPECT_EQ(frame(70.0f), Calls{"progress Krysztalki + obelisk"});
  EXPECT_EQ(progress_[0], 1.0f);
  EXPECT_EQ(frame(108.4f), Calls{"progress Krysztalki + obelisk"});
  EXPECT_EQ(frame(108.42f), Calls{});
}

TEST_F(TimelineTest, ARangedEventBeginsOnlyAboveItsStart) {
  timeline_.loadScript("2.5\t4.0\tRange\n");
  EXPECT_EQ(frame(2.5f), Calls{});
  // 2.5000002f is the next float above 2.5, so the start itself is excluded by the smallest
  // possible margin.
  EXPECT_EQ(frame(2.5000002f), (Calls{"begin Range", "progress Range"}));
  EXPECT_EQ(frame(2.6f), Calls{"progress Range"});
}

// With a start of 0, start + end equals the end, so the active span closes at 10 before progress
// can reach 1. The end callback never comes and finished stays false.
TEST_F(TimelineTest, AnEventFromZeroNeverEnds) {
  timeline_.loadScript("0.000000\t10.000000\tFromZero\n");
  EXPECT_EQ(frame(0.0f), Calls{});
  EXPECT_EQ(frame(5.0f), (Calls{"begin FromZero", "progress FromZero"}));
  for (float t : {9.99f, 9.9999f, 9.999999f}) {
    EXPECT_EQ(frame(t), Calls{"progress FromZero"}) << t;
    EXPECT_LT(progress_[0], 1.0f) << t;
  }
  EXPECT_EQ(frame(10.0f), Calls{});
  EXPECT_FALSE(timeline_.events[0].finished);
}

// The step is 1/60, about 0.0167 s. At 117.23 the event is 0.0185 s away and stays silent; at
// 117.24 it is 0.0085 s away and fires. Going back to 117.24 does not fire it again.
TEST_F(TimelineTest, InstantEventsFireOnceWithinOneFrameStep) {
  timeline_.loadScript("117.248488\t117.248488\tCAM\n");
  EXPECT_EQ(frame(117.23f), Calls{});
  EXPECT_EQ(frame(117.24f), Calls{"instant CAM"});
  EXPECT_EQ(frame(117.25f), Calls{});
  EXPECT_EQ(frame(117.24f), Calls{});
}

TEST_F(TimelineTest, WithAZeroStepOnlyTheExactTimeFires) {
  timeline_.loadScript("2.5\t2.5\tA\n2.75\t2.75\tB\n");
  globalTimer.delta = 0.0;
  // 2.4999998f is the float just below 2.5, so a zero step leaves no tolerance at all.
  EXPECT_EQ(frame(2.4999998f), Calls{});
  EXPECT_EQ(frame(2.5f), Calls{"instant A"});
  EXPECT_EQ(frame(2.75f), Calls{"instant B"});
}

// Calls are grouped by event and not by kind. "Now" lies 0.5 s behind the frame time and still
// fires because the step is 1 s. "Short" is already past its end at 1.5 but before 1.0 + 1.5 =
// 2.5, so it begins, progresses and ends in a single frame.
TEST_F(TimelineTest, EventsOfOneFrameComeInListOrder) {
  timeline_.loadScript("1.0\t3.0\tFirst\n1.5\t1.5\tNow\n1.0\t1.5\tShort\n");
  globalTimer.delta = 1.0;
  EXPECT_EQ(frame(2.0f), (Calls{"begin First", "progress First", "instant Now", "begin Short",
                                "progress Short", "end Short"}));
}

TEST_F(TimelineTest, CallbacksThatAreNotSetAreSkipped) {
  Timeline bare;
  bare.load();
  globalTimer.delta = 0.25;
  for (float t = 0.0f; t < 190.0f; t += 0.25f) bare.update(t);
  // Steps as long as delta leave no gap for an instant to slip through, and 190 lies beyond the
  // last event. Ranged events are checked only for having started, since one that starts at 0
  // would never finish.
  for (const TimelineEvent& e : bare.events) EXPECT_TRUE(e.instant ? e.finished : e.started) << e.name;
}

// The unreadable line ends the load: events before it are kept, and the valid line after it is not
// read.
TEST_F(TimelineTest, ReadingStopsAtALineThatCannotBeRead) {
  timeline_.loadScript("1.0\t2.0\tGood\nbad line\n3.0\t4.0\tNever\n");
  ASSERT_EQ(timeline_.events.size(), 1u);
  EXPECT_EQ(timeline_.events[0].name, "Good");
}

}  // namespace
