/*
 * Drives a free camera through its mouse, apply and key entry points and checks the state or
 * output each leaves behind. Mouse events accumulate into yaw and pitch, which apply turns into a
 * look direction and a look-at point; the Z key writes the position, that point and the global
 * timer's time to a file and to standard output.
 */
#include "toolkit/FreeCamera.h"

#include "engine/AppSettings.h"
#include "engine/Camera.h"
#include "engine/Timer.h"
#include "tests/engine/ScreenFixture.h"
#include "tests/support/ScratchFolder.h"

#include <fstream>
#include <sstream>

namespace {

using FreeCameraMouse = ScreenTest;

AppSettings settingsOf(int width, int height) {
  AppSettings settings;
  settings.width = width;
  settings.height = height;
  return settings;
}

TEST_F(FreeCameraMouse, SteersOnlyWhileTheRightButtonIsHeldAndClampsPitch) {
  const AppSettings settings = settingsOf(kWidth, kHeight);
  FreeCamera camera;
  camera.pitch = 1.0f;
  struct Case {
    MouseEvent event;
    float yaw, pitch;
  };
  // The cases share one camera, so the expected angles accumulate: the last takes 0.35 from the
  // pitch of 1.0 left by the others, giving 0.65.
  const Case cases[] = {
      {{MouseButtonRight, MouseButtonRight, kWidth / 2, kHeight / 2}, 0.0f, 1.0f},  // centre: no change
      {{MouseButtonRight, MouseButtonRight, kWidth, kHeight / 2}, 0.35f, 1.0f},    // right edge
      {{MouseButtonLeft, MouseButtonLeft | MouseButtonRight, kWidth, 0}, 0.35f, 1.0f},  // right not changed
      {{MouseButtonRight, 0, kWidth, 0}, 0.35f, 1.0f},                                  // released
      {{MouseButtonRight, MouseButtonRight, kWidth / 2, 0}, 0.35f, 0.65f},              // top edge
  };
  for (const Case& c : cases) {
    camera.onMouse(c.event, settings);
    EXPECT_NEAR(camera.yaw, c.yaw, 1e-6f);
    EXPECT_NEAR(camera.pitch, c.pitch, 1e-6f);
  }
  // Twenty events of 0.35 would move the pitch by 7, more than the whole range, so each loop ends
  // on a limit.
  for (int i = 0; i < 20; ++i) camera.onMouse({MouseButtonRight, MouseButtonRight, 0, 0}, settings);
  EXPECT_FLOAT_EQ(camera.pitch, 0.1f);
  for (int i = 0; i < 20; ++i) camera.onMouse({MouseButtonRight, MouseButtonRight, 0, kHeight}, settings);
  EXPECT_FLOAT_EQ(camera.pitch, 3.1405928f);
}

TEST(FreeCamera, AppliesYawAndPitchAsALookDirection) {
  FreeCamera free;
  free.position = {1, 2, 3, 0};
  free.pitch = 3.14159265f / 2.0f;  // level
  Camera camera;
  free.apply(camera);
  EXPECT_NEAR(camera.forward.z, 1.0f, 1e-5f);
  // The look-at point lies one unit ahead of the position: 3 + 1 along +Z.
  EXPECT_NEAR(free.lookAtPoint.z, 4.0f, 1e-5f);
  EXPECT_EQ(camera.eye.y, 2.0f);
}

TEST(FreeCamera, ZAppendsPositionBlocksToTheDumpFile) {
  ScratchFolder folder;
  folder.enter();

  FreeCamera free;
  free.position = {1.5f, 2, 3, 0};
  free.lookAtPoint = {0.25f, 0, 1, 0};
  globalTimer.total = 12.5;
  testing::internal::CaptureStdout();
  free.onKey({KeyZ, 1});
  free.onKey({KeyZ, 0});
  free.onKey({KeyA, 1});
  free.onKey({KeyZ, 1});
  const std::string printed = testing::internal::GetCapturedStdout();

  std::ifstream file("camPos.txt");
  std::stringstream contents;
  contents << file.rdbuf();
  const std::string block = "pos: 1.5 2 3\ndir: 0.25 0 1\ntime: 12.5\n\n";
  EXPECT_EQ(contents.str(), block + block);
  // Two equal blocks are printed, so the first half is exactly one. The console uses fixed
  // decimals, unlike the file.
  EXPECT_EQ(printed.substr(0, printed.size() / 2), "pos: 1.500 2.000 3.000\ndir: 0.250 0.000 1.000\ntime: 12.500000\n\n");
}

}  // namespace
