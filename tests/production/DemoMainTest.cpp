/*
 * Checks the path from configuration text to a screen that may be opened. Text goes through
 * readConfig into a DemoConfig, appSettingsFrom turns that into AppSettings, and
 * refuseScreenBeyondMemory ends the process when the render targets need more bytes than it is
 * told are available. The parsing cases sit in a table that feeds one parameterised test, which
 * reads from a string stream; the file test alone goes through loadConfig and the working
 * directory. Refusals are run as death tests, because they exit.
 */
#include "production/DemoMain.h"
#include "tests/engine/LogCapture.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// One input text with the complete result it must give: a key the text leaves out is listed with
// its default, not skipped. The log is compared whole, so the wording, the order of the lines and
// the closing line break all count.
struct ConfigCase {
  const char* text;
  std::int32_t width;
  std::int32_t height;
  bool fullscreen;
  bool vsync;
  const char* log;  // every word or value that was not used, one line each
};

// Defaults: 1920 x 1080, fullscreen on, vsync on.
const ConfigCase kConfigCases[] = {
    {"", 1920, 1080, true, true, ""},
    {" \t\r\n \n", 1920, 1080, true, true, ""},
    {"fullscreen 0", 1920, 1080, false, true, ""},
    {"vsync 0 fullscreen 0 width 800 height 600", 800, 600, false, false, ""},
    {"width 1280\nheight 720\nfullscreen 0\nvsync 1\n", 1280, 720, false, true, ""},
    {"width 1280\r\nheight 720\r\nfullscreen 0\r\nvsync 1", 1280, 720, false, true, ""},
    {"width\n1280", 1280, 1080, true, true, ""},
    // A byte-order mark as editors save one does not hide the first key.
    {"\xEF\xBB\xBFwidth 800 fullscreen 0", 800, 1080, false, true, ""},
    {"\xEF\xBBwidth 800", 1920, 1080, true, true,
     "config.ini: unknown word <\xEF\xBBwidth> skipped\nconfig.ini: unknown word <800> skipped\n"},
    {"Width 800", 1920, 1080, true, true,
     "config.ini: unknown word <Width> skipped\nconfig.ini: unknown word <800> skipped\n"},
    {"width=1280 height 720", 1920, 720, true, true, "config.ini: unknown word <width=1280> skipped\n"},
    {"width abc height 600", 1920, 1080, true, true,
     "config.ini: <abc> is no value for width; width stays 1920 and the rest of the file is not read\n"},
    {"height 600 width abc height 700", 1920, 600, true, true,
     "config.ini: <abc> is no value for width; width stays 1920 and the rest of the file is not read\n"},
    {"fullscreen 2 vsync 0", 1920, 1080, true, true,
     "config.ini: <2> is no value for fullscreen; fullscreen stays 1 and the rest of the file is not read\n"},
    {"fullscreen -1 vsync 0", 1920, 1080, true, true,
     "config.ini: <-1> is no value for fullscreen; fullscreen stays 1 and the rest of the file is not read\n"},
    {"width 1280x720 height 720", 1280, 720, true, true, "config.ini: unknown word <x720> skipped\n"},
    {"width 99999999999 height 600", 1920, 1080, true, true,
     "config.ini: <99999999999> is no value for width; width stays 1920 and the rest of the file is not read\n"},
    {"width -2147483649 height 600", 1920, 1080, true, true,
     "config.ini: <-2147483649> is no value for width; width stays 1920 and the rest of the file is not read\n"},
    {"height 800 height 900", 1920, 900, true, true, ""},
    {"vsync", 1920, 1080, true, true, "config.ini: vsync has no value at the end of the file; it stays 1\n"},
    {"width \n", 1920, 1080, true, true, "config.ini: width has no value at the end of the file; it stays 1920\n"},
    // Sizes the screen cannot take are refused, and reading goes on.
    {"width 0 height 600", 1920, 600, true, true, "config.ini: width 0 is outside 2 to 16384, keeping 1920\n"},
    {"width 1280 height 1 vsync 0", 1280, 1080, true, false,
     "config.ini: height 1 is outside 2 to 16384, keeping 1080\n"},
    {"width -5", 1920, 1080, true, true, "config.ini: width -5 is outside 2 to 16384, keeping 1920\n"},
    {"width 16385 height 16384", 1920, 16384, true, true,
     "config.ini: width 16385 is outside 2 to 16384, keeping 1920\n"},
    {"width 2 height 2", 2, 2, true, true, ""},
};

class ConfigTest : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigTest, ReadsWordByWordAndSaysWhatItDoesNotUse) {
  const ConfigCase& c = GetParam();
  std::istringstream in(c.text);
  DemoConfig config;
  // Has to exist before readConfig runs, or the lines logged during the read would be missed.
  LogCapture log;
  // A value that cannot be read ends the reading, while a size out of range is only dropped:
  // "height 600 width abc height 700" leaves height at 600, but "width 0 height 600" still sets
  // it. Numbers end at the first character that does not fit, so "1280x720" gives width 1280 and
  // leaves "x720" as the next word.
  readConfig(in, config);
  EXPECT_EQ(config.width, c.width);
  EXPECT_EQ(config.height, c.height);
  EXPECT_EQ(config.fullscreen, c.fullscreen);
  EXPECT_EQ(config.vsync, c.vsync);
  EXPECT_EQ(log.text(), c.log);
}

// Rows are numbered from 0 in the test names, so a row inserted in the middle renumbers those
// after it.
INSTANTIATE_TEST_SUITE_P(Files, ConfigTest, ::testing::ValuesIn(kConfigCases));

TEST(ScreenMemoryTest, ASizeWhoseTargetsExceedTheAvailableMemoryIsRefusedBeforeAnythingIsMade) {
  constexpr std::uint64_t kGiB = std::uint64_t{1} << 30;
  AppSettings settings;
  settings.width = 1920;
  settings.height = 1080;
  refuseScreenBeyondMemory(settings, kGiB);
  // Zero available bytes must not refuse, although the screen needs more than that.
  refuseScreenBeyondMemory(settings, 0);
  settings.width = 16384;
  settings.height = 16384;
  // 16384 x 16384 is 2^28 texels, so 46.0 GiB is about 184 bytes a texel: 64 GiB suffices and the
  // call returns, 8 GiB does not.
  refuseScreenBeyondMemory(settings, 64 * kGiB);
  EXPECT_EXIT(refuseScreenBeyondMemory(settings, 8 * kGiB), testing::ExitedWithCode(1),
              "Fatal error: A 16384 x 16384 screen needs 46.0 GiB for its render targets; this machine has 8.0 GiB of "
              "memory available");
}

// The refusal reckons with the targets as their makers list them, to the byte: an odd size
// rounds the half-size ones down as they are made, and the back buffer takes the settings' format.
TEST(ScreenMemoryTest, TheRefusalFollowsTheListOfScreenTargets) {
  // 1921 x 1081, for example, has half-size targets of 960 x 540.
  const struct {
    std::int32_t width, height;
    FormatCode colorFormat;
  } cases[] = {{1921, 1081, kFormatNone}, {4096, 2160, kFormatNone}, {4096, 2160, kFormatRGBA16F}};
  for (const auto& c : cases) {
    AppSettings settings;
    settings.width = c.width;
    settings.height = c.height;
    settings.colorFormat = c.colorFormat;
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", colour format " << c.colorFormat);
    const std::uint64_t needed = screenTargetBytes(demoScreenTargets(settings), c.width, c.height);
    // Exactly the needed amount is accepted and one byte less is refused, which pins the
    // comparison at its boundary.
    refuseScreenBeyondMemory(settings, needed);
    EXPECT_EXIT(refuseScreenBeyondMemory(settings, needed - 1), testing::ExitedWithCode(1), "for its render targets");
  }
  AppSettings plain, wide;
  plain.width = wide.width = 640;
  plain.height = wide.height = 360;
  wide.colorFormat = kFormatRGBA16F;
  // Targets that do not depend on the colour format cancel out. What remains is one full-size
  // target going from 4 to 8 bytes a texel: 640 * 360 * 4 = 921600 bytes.
  EXPECT_EQ(screenTargetBytes(demoScreenTargets(wide), 640, 360) - screenTargetBytes(demoScreenTargets(plain), 640, 360),
            std::uint64_t{640} * 360 * 4);
}

TEST(ConfigSettingsTest, FlagsCarryVsyncAndFullscreenOnly) {
  const struct {
    bool fullscreen;
    bool vsync;
    // Vsync contributes 1 and fullscreen 2, so both together give 3.
    AppFlags flags;
  } cases[] = {{true, true, 3}, {false, true, 1}, {true, false, 2}, {false, false, 0}};
  for (const auto& c : cases) {
    DemoConfig config;
    config.width = 800;
    config.height = 600;
    config.fullscreen = c.fullscreen;
    config.vsync = c.vsync;
    const AppSettings settings = appSettingsFrom(config);
    EXPECT_EQ(settings.flags, c.flags);
    EXPECT_EQ(settings.width, 800);
    EXPECT_EQ(settings.height, 600);
    EXPECT_EQ(settings.colorFormat, 0u);
    EXPECT_EQ(settings.depthFormat, 0u);
  }
}

TEST(ConfigFileTest, ReadFromTheWorkingDirectoryWhenPresent) {
  ScratchFolder folder;
  // Must come before the first loadConfig, which looks for config.ini in the working directory.
  folder.enter();

  const DemoConfig missing = loadConfig();
  EXPECT_EQ(missing.width, 1920);
  EXPECT_TRUE(missing.fullscreen);
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before loadConfig opens it.
  std::ofstream("config.ini") << "width 640 height 360 fullscreen 0 vsync 0";
  const DemoConfig present = loadConfig();
  EXPECT_EQ(present.width, 640);
  EXPECT_EQ(present.height, 360);
  EXPECT_FALSE(present.fullscreen);
  EXPECT_FALSE(present.vsync);
}

}  // namespace
