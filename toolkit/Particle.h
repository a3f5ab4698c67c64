#pragma once
// One particle slot of a particle system.

#include "engine/Vector4.h"

struct Particle {
  Vector4 position;
  Vector4 orientation;  // unit quaternion (x, y, z, w)
  Vector4 velocity;
  Vector4 color;
  float size = 0.0f;
  float life = 0.0f;
  bool alive = false;
};
