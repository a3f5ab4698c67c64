/*
 * Checks what the log functions write, where it goes and how fatal errors end the process. Most
 * tests replace the debugger sink with a collecting one and capture the standard streams, then
 * compare the text. Fatal errors exit, so they run as death tests in a child process and are
 * judged by exit code and standard error.
 */
#include "engine/App.h"
#include "engine/Log.h"
#include "tests/engine/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using ::testing::internal::CaptureStderr;
using ::testing::internal::CaptureStdout;
using ::testing::internal::GetCapturedStderr;
using ::testing::internal::GetCapturedStdout;

// Keeps the pieces apart, where LogCapture joins them, so a test can see how a message was split
// into sink calls.
std::vector<std::string> pieces;
void collectPiece(const char* text) { pieces.emplace_back(text); }

// The argument holds %s and %d itself; they would be altered if the finished text were used as a
// format again.
TEST(LogTest, PercentSignsInArgumentsAreWrittenUnchanged) {
  LogCapture log;
  logLine("Open file <%s> for %s", "data/100%s_%d.bin", "read");
  EXPECT_EQ(log.text(), "Open file <data/100%s_%d.bin> for read\n");
}

// logLine sends its newline to the debugger as a second piece, while logText and logRaw add none
// and send one piece each.
TEST(LogTest, EachMessageGoesToTheDebuggerAndStandardErrorWithItsOwnNewline) {
  const DebugOutputSink previous = setDebugOutputSink(collectPiece);
  pieces.clear();
  CaptureStderr();
  logLine("init %02x: %s", 0x10, "Filehandler Managment");
  logText("Wrong file type!\n");
  logRaw("Warning: screen already created\n");
  const std::string err = GetCapturedStderr();
  setDebugOutputSink(previous);

  EXPECT_EQ(pieces, (std::vector<std::string>{"init 10: Filehandler Managment", "\n", "Wrong file type!\n",
                                              "Warning: screen already created\n"}));
  EXPECT_EQ(err, "init 10: Filehandler Managment\nWrong file type!\nWarning: screen already created\n");
}

// The limits are 8191 characters for logLine and 4095 for logText, marker included. A message of
// 8192 keeps 8177 characters plus the 14 of the marker. The newline of logLine comes on top of the
// limit and survives the cut.
TEST(LogTest, TextThatFitsIsWrittenWholeAndLongerTextIsCutWithAMarker) {
  struct Case {
    std::size_t length;
    bool line;
    std::size_t written;  // characters before logLine's newline
    bool cut;
  };
  const Case cases[] = {
      {8191, true, 8191, false}, {8192, true, 8191, true}, {20000, true, 8191, true},
      {4095, false, 4095, false}, {4096, false, 4095, true},
  };
  for (const Case& c : cases) {
    LogCapture log;
    const std::string message(c.length, 'x');
    CaptureStderr();
    if (c.line) {
      logLine("%s", message.c_str());
    } else {
      logText("%s", message.c_str());
    }
    EXPECT_EQ(GetCapturedStderr(), log.text());
    std::string text = log.text();
    if (c.line) {
      // Calling back() on an empty string is undefined, so the test stops here first.
      ASSERT_FALSE(text.empty());
      EXPECT_EQ(text.back(), '\n') << c.length;
      text.pop_back();
    }
    EXPECT_EQ(text.size(), c.written) << c.length;
    EXPECT_EQ(text.ends_with("...[truncated]"), c.cut) << c.length;
  }
}

TEST(LogTest, WithTheConsoleBitTheLogGoesToStandardOutputOnly) {
  LogCapture log;
  appSettings.flags = AppFlagConsole;
  CaptureStdout();
  CaptureStderr();
  logLine("to the console");
  const std::string err = GetCapturedStderr();
  const std::string out = GetCapturedStdout();
  // The flags are global; the other tests expect output on standard error.
  appSettings.flags = 0;

  EXPECT_EQ(out, "to the console\n");
  EXPECT_EQ(err, "");
  EXPECT_EQ(log.text(), "");
}

bool fullscreenNow() { return true; }
// Writes to standard error so that the death test can see when the hook ran.
void leaveFullscreen() { std::fputs("left fullscreen\n", stderr); }

// The hook set in the second case stays in the child process. Its expected text also fixes the
// order: the message is logged before fullscreen is left.
TEST(LogDeathTest, FatalErrorLogsLeavesFullscreenAndExitsWithFailure) {
  EXPECT_EXIT(kestrix::fatalError("Failed to create dx11 device"), ::testing::ExitedWithCode(1),
              "Fatal error: Failed to create dx11 device\n\n");
  EXPECT_EXIT(
      {
        kestrix::setFullscreenExitHook(fullscreenNow, leaveFullscreen);
        kestrix::fatalError("Failed to create dx11 swapchain");
      },
      ::testing::ExitedWithCode(1), "Fatal error: Failed to create dx11 swapchain\n\nleft fullscreen\n");
  EXPECT_EXIT(KX_CHECK(1 + 1 == 3, "arithmetic"), ::testing::ExitedWithCode(1),
              "Fatal error: Programming error: arithmetic \\(.*LogTest.cpp:[0-9]+\\)");
}

}  // namespace
