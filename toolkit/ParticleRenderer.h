#pragma once
// The GPU side of a particle system: rewrites its buffer from the live particles each frame and
// draws them in the scene's pass.

#include "toolkit/Particle.h"

#include <cstdint>

class Adapter;
class Camera;
class Context;

class ParticleRenderer {
public:
  virtual ~ParticleRenderer() = default;
  virtual void init(Adapter* adapter, std::int32_t maxCount) = 0;
  virtual void update(const Particle* particles, std::int32_t count) = 0;
  virtual void draw(Context* context, const Camera& camera, std::int32_t count) = 0;
};

// Kind bits: 1 point sprites, else 2 instanced meshes; neither is a programming error.
ParticleRenderer* createParticleRenderer(std::int32_t kind);
