#pragma once
// A fixed array of particles with an emitter, a renderer and an optional per-particle callback.
// Live particles always occupy slots 0..liveCount-1.

#include "engine/Vector4.h"
#include "toolkit/Particle.h"
#include "toolkit/ParticleEmitter.h"
#include "toolkit/ParticleRenderer.h"
#include "toolkit/ParticleSpawnParams.h"

#include <cstdint>
#include <memory>
#include <vector>

class Adapter;
class Camera;

using ParticleCallback = void (*)(void* context, Particle* particle);

class ParticleSystem {
public:
  // Takes the emitter; a static system is filled at once and never moves.
  void init(Adapter* device, const ParticleSpawnParams& params, std::int32_t rendererKind,
            std::unique_ptr<ParticleEmitter> particleEmitter, bool staticSystem);
  void spawnAll();
  // One frame step of the global timer: remove, emit, move, age, sort, upload.
  void update(const Camera& camera);

  void* callbackContext = nullptr;
  ParticleCallback particleCallback = nullptr;
  Vector4 origin;
  Vector4 orientation{0.0f, 0.0f, 0.0f, 1.0f};
  bool depthSorted = false;
  bool isStatic = false;
  std::int32_t liveCount = 0;
  // Freed after the renderer and the emitter.
  std::vector<Particle> particles;
  bool emitting = true;
  Adapter* adapter = nullptr;
  // Declared in reverse of their release: the renderer, then the emitter.
  std::unique_ptr<ParticleEmitter> emitter;
  std::unique_ptr<ParticleRenderer> renderer;
  ParticleSpawnParams spawnParams;
  float emittedTime = 0.0f;
  float elapsedTime = 0.0f;

private:
  void removeDead();
  void emit(float dt);
  void sortByDepth(const Camera& camera);
  void spawn(Particle& particle);
};
