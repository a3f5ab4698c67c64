#pragma once
// Places a new particle: writes only its position and velocity (w = 0), reads only the speed.

#include "toolkit/Particle.h"
#include "toolkit/ParticleSpawnParams.h"

class ParticleEmitter {
public:
  virtual ~ParticleEmitter() = default;
  virtual void emit(Particle* particle, const ParticleSpawnParams* params) = 0;
};

// A shell between two radii round the origin, moving outward (four draws).
class SphereEmitter final : public ParticleEmitter {
public:
  void emit(Particle* particle, const ParticleSpawnParams* params) override;

  float outerRadius = 0.0f;
  float innerRadius = 0.0f;
};

// The rectangle [minX, maxX] x [minZ, maxZ] of the x-z plane, moving up (two draws).
class PlaneEmitter final : public ParticleEmitter {
public:
  void emit(Particle* particle, const ParticleSpawnParams* params) override;

  float minX = 0.0f;
  float maxX = 0.0f;
  float minZ = 0.0f;
  float maxZ = 0.0f;
};

// A draw as a fraction in [0, 1].
float randomUnit();
