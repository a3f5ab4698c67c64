// The frame-capture tool, run as a person would run it from the source root: it writes the
// frame at the chosen music time, with the title card over the scene.

#include "tools/toolsupport/PngFile.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

TEST(FrameCapture, WritesTheFrameAtAChosenTime) {
  const std::filesystem::path out = std::filesystem::path(HALVANE_BINARY_DIR) / "framecapture-run";
  std::filesystem::remove_all(out);
  const std::string command = "cd '" HALVANE_SOURCE_DIR "' && '" HALVANE_BINARY_DIR
                              "/tools/framecapture/framecapture' --size 320x180 --step 0.1 --out '" +
                              out.string() + "' 9 > /dev/null 2> '" + out.string() + ".log'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);

  datagen::RgbaImage frame;
  ASSERT_TRUE(datagen::readPngAsRgba((out / "frame-009.000.png").string(), frame));
  ASSERT_EQ(frame.width, 320);
  ASSERT_EQ(frame.height, 180);
  // The opening scene's clear in the corner, the "=DURNEL=" card's white letters at the centre.
  const std::uint8_t* corner = frame.at(4, 4);
  EXPECT_EQ(corner[0], 0x10);
  EXPECT_EQ(corner[1], 0x20);
  EXPECT_EQ(corner[2], 0x40);
  int white = 0;
  for (int y = 60; y < 120; ++y)
    for (int x = 60; x < 260; ++x) white += frame.at(x, y)[0] > 0xE0 && frame.at(x, y)[1] > 0xE0;
  EXPECT_GT(white, 300);
}

}  // namespace
