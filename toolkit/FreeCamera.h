#pragma once
// A development camera: yaw and pitch steered by the mouse while the right button is held, and
// a key that appends the camera's position and look-at point to "camPos.txt".

#include "engine/InputEvents.h"
#include "engine/Vector4.h"

struct AppSettings;
class Camera;

class FreeCamera {
public:
  void apply(Camera& camera);
  void onMouse(const MouseEvent& event, const AppSettings& settings);
  void onKey(const KeyEvent& event);

  float yaw = 0.0f;    // radians
  float pitch = 0.0f;  // radians from +y
  Vector4 position;
  Vector4 lookAtPoint;
};
