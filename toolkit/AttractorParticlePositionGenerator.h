#pragma once
// Gives each swarm particle a target point in the attractor's local space.

#include "engine/Vector4.h"

#include <cstdint>

class AttractorParticlePositionGenerator {
public:
  virtual Vector4 generate(std::int32_t index, std::int32_t count) = 0;

protected:
  ~AttractorParticlePositionGenerator() = default;
};

// A fresh random point in a ball about z as the polar axis, thinned at the centre (three draws).
class SphereNoiseAttractorParticlePositionGenerator final : public AttractorParticlePositionGenerator {
public:
  Vector4 generate(std::int32_t index, std::int32_t count) override;

  float radius = 0.0f;
};
