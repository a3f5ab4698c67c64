#pragma once
// Steers a range of swarm particles toward target points that a provider moves through the world.

#include "engine/Vector4.h"
#include "toolkit/AttractorParticle.h"
#include "toolkit/AttractorParticlePositionGenerator.h"
#include "toolkit/AttractorTransformProvider.h"

#include <cstdint>

// One steering step: the trail moves halfway to the old position, and the position moves along
// the blend of its heading and the target direction, never past the target's distance.
void steerAttractorParticle(Vector4& trail, Vector4& position, const Vector4& target, float dt, float blend,
                            float speed);

class Attractor {
public:
  virtual ~Attractor() = default;
  virtual void update(AttractorParticle* particles, float t, float dt, float blend, float factor);
  virtual void placeParticles(AttractorParticle* particles);
  virtual void setup(std::int32_t first, std::int32_t count, AttractorTransformProvider* provider,
                     AttractorParticlePositionGenerator* generator);

  std::int32_t firstParticle = 0;
  std::int32_t particleCount = 0;
  AttractorTransformProvider* transformProvider = nullptr;           // not owned
  AttractorParticlePositionGenerator* positionGenerator = nullptr;  // not owned
};
