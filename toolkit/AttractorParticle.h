#pragma once

#include "engine/Vector4.h"

// A swarm particle: the trailing point first, then the current position (32 bytes).
struct AttractorParticle {
  Vector4 trail;
  Vector4 position;
};
