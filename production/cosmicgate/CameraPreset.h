#pragma once

#include "engine/Vector4.h"

// A fixed camera position, applied with the up direction +y.
struct CameraPreset {
  Vector4 eye;
  Vector4 target;
};
