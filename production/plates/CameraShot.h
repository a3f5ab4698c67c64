#pragma once
// One straight camera move: the eye and the look-at point each run along a line while the
// shot's progress goes from 0 to 1.

#include "engine/Vector4.h"

struct CameraShot {
  Vector4 eyeFrom;
  Vector4 eyeTo;
  Vector4 targetFrom;
  Vector4 targetTo;

  Vector4 eyeAt(float progress) const { return eyeFrom + (eyeTo - eyeFrom) * progress; }
  Vector4 targetAt(float progress) const { return targetFrom + (targetTo - targetFrom) * progress; }
};
