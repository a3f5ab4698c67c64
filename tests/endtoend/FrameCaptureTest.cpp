// The frame-capture tool, run as a person would run it from the source root: it writes the
// frames at the chosen music times, with the title card over the scene, and their contact sheet.

#include "tests/support/ScratchFolder.h"
#include "tools/toolsupport/PngFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(FrameCapture, WritesTheFrameAtAChosenTime) {
  // The frames, the sheet and the tool's log stay in the folder for a look when the test fails.
  const ScratchFolder folder;
  const std::filesystem::path& out = folder.path();
  const std::string command = "cd '" HALVANE_SOURCE_DIR "' && '" HALVANE_BINARY_DIR
                              "/tools/framecapture/framecapture' --size 320x180 --step 0.1 --out '" +
                              out.string() + "' --sheet '" + folder.file("sheet.png") + "' 9 3 > /dev/null 2> '" +
                              folder.file("framecapture.log") + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  datagen::RgbaImage frame;
  ASSERT_TRUE(datagen::readPngAsRgba((out / "frame-009.000.png").string(), frame));
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(frame.height, 180);
  // The "=DURNEL=" card's white letters at the centre, the scene around them.
  const auto whiteIn = [](const datagen::RgbaImage& image, int left, int top, int right, int bottom) {
    int white = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) white += image.at(x, y)[0] > 0xE0 && image.at(x, y)[1] > 0xE0 && image.at(x, y)[2] > 0xE0;
    return white;
  };
  EXPECT_GT(whiteIn(frame, 60, 60, 260, 120), 300);
  EXPECT_EQ(whiteIn(frame, 0, 0, 40, 20), 0);

  // The sheet: both frames in time order, each with its time written under it.
  datagen::RgbaImage sheet;
  ASSERT_TRUE(datagen::readPngAsRgba((out / "sheet.png").string(), sheet));
  EXPECT_EQ(sheet.width, 3 * 4 + 2 * 320);
  EXPECT_GT(sheet.height, 4 + 180 + 4);
  EXPECT_GT(whiteIn(sheet, 4 + 324 + 60, 4 + 60, 4 + 324 + 260, 4 + 120), 300) << "the frame at 9 s second";
  EXPECT_GT(whiteIn(sheet, 4, 4 + 180, 4 + 100, sheet.height), 20) << "a time under the first frame";
}

}  // namespace
