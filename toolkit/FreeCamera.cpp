/*
 * Keeps a position and two angles, and turns them into a view. Mouse events change only the
 * angles; apply then derives the look-at point and hands both points to the camera, so a turn
 * shows at the next apply. The key handler logs the look-at point that the last apply left.
 */
#include "toolkit/FreeCamera.h"

#include "engine/AppSettings.h"
#include "engine/Camera.h"
#include "engine/Screen.h"
#include "engine/Timer.h"
#include "platform/Win32Cursor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

void FreeCamera::apply(Camera& camera) {
  // A unit vector from spherical angles: yaw 0 with pitch pi/2 looks along +z, and raising yaw
  // turns it towards +x.
  const Vector4 direction{std::sin(yaw) * std::sin(pitch), std::cos(pitch), std::cos(yaw) * std::sin(pitch), 0.0f};
  camera.eye = position;
  lookAtPoint = position + direction;
  camera.lookAt(position, lookAtPoint, Vector4{0.0f, 1.0f, 0.0f, 0.0f});
}

void FreeCamera::onMouse(const MouseEvent& event, const AppSettings& settings) {
  if (!(event.changed & event.held & MouseButtonRight)) return;
  const double width = settings.width;
  const double height = settings.height;
  // The offset from the window's centre, scaled to -1 to 1, becomes a turn of at most 0.35 radians
  // inside the window: x = 600 in a width of 800 adds 0.175 to yaw.
  pitch += static_cast<float>((event.y / height * 2.0 - 1.0) * 0.35);
  yaw += static_cast<float>((event.x / width * 2.0 - 1.0) * 0.35);
  // Keeps the direction off the y axis, where it would be parallel to the up vector and leave the
  // view without a defined sideways axis.
  pitch = std::clamp(pitch, 0.1f, 3.1405928f);

  // The next offset is measured from the centre again; left where it was, the cursor would add the
  // same turn once more. SetCursorPos takes screen coordinates, hence the conversion.
  POINT centre{settings.width / 2, settings.height / 2};
  ClientToScreen(currentScreen->window, &centre);
  SetCursorPos(centre.x, centre.y);
}

void FreeCamera::onKey(const KeyEvent& event) {
  if (event.key != KeyZ || event.pressed != 1) return;
  const float time = static_cast<float>(globalTimer.total);
  std::printf("pos: %.3f %.3f %.3f\n", position.x, position.y, position.z);
  // The values after "dir" are the look-at point; subtracting the position gives the unit
  // direction.
  std::printf("dir: %.3f %.3f %.3f\n", lookAtPoint.x, lookAtPoint.y, lookAtPoint.z);
  std::printf("time: %f\n\n", time);
  std::ofstream file("camPos.txt", std::ios::app);
  file << "pos: " << position.x << " " << position.y << " " << position.z << std::endl;
  file << "dir: " << lookAtPoint.x << " " << lookAtPoint.y << " " << lookAtPoint.z << std::endl;
  file << "time: " << time << "\n\n";
}
