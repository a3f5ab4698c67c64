#pragma once

#include "engine/Vector4.h"

#include <cstdint>

// What a scene asks of a particle system's new particles; unnamed fields stay zero.
struct ParticleSpawnParams {
  Vector4 orientation;
  Vector4 colorA;
  Vector4 colorB;
  float rate = 0.0f;
  float speed = 0.0f;
  float life = 0.0f;
  float sizeMin = 0.0f;
  float sizeMax = 0.0f;
  float gravity = 0.0f;
  std::int32_t maxCount = 0;
};
