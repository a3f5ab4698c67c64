#pragma once
// A fixed camera position of a scene: where the eye is and what it looks at (w 0), applied with
// the up direction +y.

#include "engine/Vector4.h"

struct CameraPreset {
  Vector4 eye;
  Vector4 target;
};
