/*
 * Checks how subsystems register and how Subsystem::setGlobalLevel starts and stops them.
 * Construction with a name and level links an object into the global list; raising the level
 * starts subsystems from low to high, lowering it stops them from high to low, and within one
 * level the newest goes first both ways. Recording subsystems write each call and the current
 * level to events, which is then compared as a whole.
 */
#include "engine/FileHandlerSubsystem.h"
#include "engine/Subsystem.h"
#include "tests/engine/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kestrix::Subsystem;

std::vector<std::string> events;

// Records its starts and stops with the global level at that moment.
class RecordingSubsystem : public Subsystem {
public:
  RecordingSubsystem(const char* name, std::int32_t level) : Subsystem(name, level) {}
  void init() override { record("init"); }
  void exit() override { record("exit"); }

protected:
  // Builds the object without registering it, which LateSubsystem needs.
  RecordingSubsystem() = default;
  void record(const char* what) {
    events.push_back(std::string(what) + " " + name + " at " + std::to_string(kestrix::subsystemLevel));
  }
};

// Registers from its own constructor, so a late registration starts this class's init.
class LateSubsystem : public RecordingSubsystem {
public:
  // If the Subsystem constructor registered it, a virtual init called there would not reach the
  // override in RecordingSubsystem yet.
  LateSubsystem(const char* name, std::int32_t level) { registerSelf(name, level); }
};

// Each test's subsystems are linked in front of the program's own; restoring the head of the
// list unlinks them again.
class SubsystemTest : public ::testing::Test {
protected:
  void SetUp() override {
    events.clear();
    savedHead_ = kestrix::subsystemList;
    ASSERT_EQ(kestrix::subsystemLevel, 0);
  }
  void TearDown() override {
    // The head goes back first: a test's subsystems are locals and already destroyed, so lowering
    // the level must not find them in the list.
    kestrix::subsystemList = savedHead_;
    Subsystem::setGlobalLevel(0);
  }
  Subsystem* savedHead_ = nullptr;
};

TEST_F(SubsystemTest, FileHandlerIsRegisteredAtLevel10) {
  EXPECT_EQ(fileHandlerSubsystem.name, "Filehandler Managment");
  EXPECT_EQ(fileHandlerSubsystem.level, 0x10);
  bool listed = false;
  for (Subsystem* s = kestrix::subsystemList; s; s = s->next) listed = listed || s == &fileHandlerSubsystem;
  EXPECT_TRUE(listed);
}

TEST_F(SubsystemTest, RaisingStartsOnceAndLoweringStopsWhileTheLevelIsStillTheirs) {
  LogCapture log;
  RecordingSubsystem older("older", 0x10);
  RecordingSubsystem newer("newer", 0x10);
  RecordingSubsystem high("high", 0x30);

  Subsystem::setGlobalLevel(0x7f);
  // Repeats the raise to show that nothing is started twice.
  Subsystem::setGlobalLevel(0x7f);
  EXPECT_EQ(kestrix::subsystemLevel, 0x7f);
  Subsystem::setGlobalLevel(0);
  EXPECT_EQ(kestrix::subsystemLevel, 0);

  // The level moves in steps, so an init sees its own level, 0x10 or 16, and not the target 0x7f.
  EXPECT_EQ(events, (std::vector<std::string>{
                        "init newer at 16", "init older at 16", "init high at 48",
                        "exit high at 48", "exit newer at 16", "exit older at 16"}));
  EXPECT_TRUE(log.contains("init 10: Filehandler Managment\n"));
  EXPECT_TRUE(log.contains("init 10: newer\ninit 10: older\n"));
  EXPECT_TRUE(log.contains("init 30: high\n"));
  EXPECT_TRUE(log.contains("exit 30: high\n"));
  EXPECT_TRUE(log.contains("exit 10: newer\nexit 10: older\n"));
}

TEST_F(SubsystemTest, MovingToTheCurrentLevelDoesNothing) {
  RecordingSubsystem sub("sub", 0);
  LogCapture log;
  Subsystem::setGlobalLevel(0);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(log.text(), "");
}

TEST_F(SubsystemTest, RegistrationAfterStartUpStartsAtOnceAndStopsAtTheNextLowering) {
  Subsystem::setGlobalLevel(0x7f);
  // Created after the raise, so the start-up lines of other subsystems stay out of the exact
  // comparison below.
  LogCapture log;
  // 0x20 is below the current 0x7f, so init runs during construction and sees 127.
  LateSubsystem late("late", 0x20);
  EXPECT_EQ(log.text(), "Init 20: late\n");
  EXPECT_EQ(events, (std::vector<std::string>{"init late at 127"}));

  // An object that is already registered ignores a second call and keeps its first name and level.
  late.registerSelf("again", 0x40);
  EXPECT_EQ(late.name, "late");
  EXPECT_EQ(late.level, 0x20);

  Subsystem::setGlobalLevel(0);
  EXPECT_EQ(events, (std::vector<std::string>{"init late at 127", "exit late at 32"}));
}

}  // namespace
