#pragma once
// Places a camera from one controller for the eye and one for the point looked at.

#include "engine/Camera.h"
#include "toolkit/CameraController.h"

class CameraPathAnimator {
public:
  void update(float time);

  Camera* camera = nullptr;                        // not owned
  CameraController* positionController = nullptr;  // not owned
  CameraController* targetController = nullptr;    // not owned
};
