/*
 * Runs a fixed pool of particles: the emitter places new ones, each frame ages and moves them, and
 * the renderer receives the live ones as one run from slot 0. A frame removes expired particles,
 * emits, moves, and only then sorts and uploads, with liveCount and the alive flags shared by
 * these steps. A static system is filled once and keeps only the sort and the upload.
 */
#include "toolkit/ParticleSystem.h"

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Timer.h"
#include "toolkit/Quaternion.h"

#include <algorithm>
#include <limits>

void ParticleSystem::init(Adapter* device, const ParticleSpawnParams& params, std::int32_t rendererKind,
                          std::unique_ptr<ParticleEmitter> particleEmitter, bool staticSystem) {
  KX_CHECK(params.maxCount > 0, "particle system without slots");
  adapter = device;
  spawnParams = params;
  isStatic = staticSystem;
  particles.assign(static_cast<std::size_t>(params.maxCount), Particle{});
  renderer = createParticleRenderer(rendererKind);
  renderer->init(adapter, params.maxCount);
  emitter = std::move(particleEmitter);
  // spawn needs the emitter, and bakes origin and orientation into the particles, so for a static
  // system both must be set before init.
  if (isStatic) spawnAll();
}

// The emitter's position and velocity are turned by orientation, but only the position is shifted
// by origin. Colour, life, size and orientation are written afterwards and replace whatever the
// emitter put there.
void ParticleSystem::spawn(Particle& particle) {
  particle.alive = true;
  emitter->emit(&particle, &spawnParams);
  const Matrix4 rotation = quaternionRotation(orientation);
  const Vector4 position{particle.position.x, particle.position.y, particle.position.z, 0.0f};
  const Vector4 velocity{particle.velocity.x, particle.velocity.y, particle.velocity.z, 0.0f};
  const Vector4 turnedPosition = position * rotation;
  const Vector4 turnedVelocity = velocity * rotation;
  particle.position = Vector4{turnedPosition.x, turnedPosition.y, turnedPosition.z, particle.position.w} + origin;
  particle.velocity = {turnedVelocity.x, turnedVelocity.y, turnedVelocity.z, particle.velocity.w};
  const float colorMix = randomUnit();
  particle.color = spawnParams.colorA + (spawnParams.colorB - spawnParams.colorA) * colorMix;
  particle.life = spawnParams.life;
  particle.size = spawnParams.sizeMin + (spawnParams.sizeMax - spawnParams.sizeMin) * randomUnit();
  particle.orientation = spawnParams.orientation;
}

void ParticleSystem::spawnAll() {
  liveCount = spawnParams.maxCount;
  for (Particle& particle : particles) spawn(particle);
  renderer->update(particles.data(), liveCount);
}

void ParticleSystem::update(const Camera& camera) {
  const float dt = static_cast<float>(globalTimer.delta);
  if (!isStatic) {
    removeDead();
    emit(dt);
    for (std::int32_t i = 0; i < liveCount; ++i) {
      Particle& particle = particles[static_cast<std::size_t>(i)];
      // removeDead can pass over an expired record that slid into a freed slot; this test keeps it
      // from moving until it is removed.
      if (!particle.alive || particle.life <= 0.0f) continue;
      // Running before the motion lets the callback's changes to velocity take effect in this
      // frame. The pointer should not be kept, as shifts and sorts put other particles in the
      // slot.
      if (particleCallback) particleCallback(callbackContext, &particle);
      particle.velocity = particle.velocity + Vector4{0.0f, -spawnParams.gravity * dt, 0.0f, 0.0f};
      particle.position = particle.position + particle.velocity * dt;
      particle.life -= dt;
    }
  }
  if (depthSorted) sortByDepth(camera);
  renderer->update(particles.data(), liveCount);
}

void ParticleSystem::removeDead() {
  // Slots from liveCount on are all dead, so the scan and the shifts stop there; what the dead
  // slots hold is never read.
  std::size_t used = static_cast<std::size_t>(liveCount);
  for (std::size_t j = 0; j < used; ++j) {
    if (particles[j].alive && particles[j].life <= 0.0f) {
      particles[j].alive = false;
      --liveCount;
      // Every later slot moves down one place; the record moving into slot j is looked at again
      // only in the next frame.
      const std::size_t end = std::min(particles.size(), used + 1);
      // The range takes in the slot after the last live one, so a dead record lands in the vacated
      // place: with used 3 of 5 slots and j 0, slots 1 to 3 move to 0 to 2.
      std::move(particles.begin() + static_cast<std::ptrdiff_t>(j) + 1,
                particles.begin() + static_cast<std::ptrdiff_t>(end), particles.begin() + static_cast<std::ptrdiff_t>(j));
      --used;
    }
  }
}

// Pays out one particle per interval of emitter time. At rate 10 and a dt of 0.25 the first call
// emits none, because dt is added last, and the second emits two. While emitting is off the clock
// stands still, so no burst follows.
void ParticleSystem::emit(float dt) {
  if (!emitting) return;
  // A rate of zero gives an infinite interval, which the loop never exceeds.
  const float interval = 1.0f / spawnParams.rate;
  while (elapsedTime - emittedTime > interval) {
    // One slot stays dead for removeDead to shift down. The time owed is kept, so emission catches
    // up once slots free up.
    if (liveCount >= spawnParams.maxCount - 1) break;
    ++liveCount;
    const auto free = std::find_if(particles.begin(), particles.end(), [](const Particle& p) { return !p.alive; });
    spawn(*free);
    emittedTime += interval;
  }
  elapsedTime += dt;
}

void ParticleSystem::sortByDepth(const Camera& camera) {
  // The camera position is left out because it would shift each depth by the same amount and not
  // change the order.
  const Vector4 forward = camera.forward;
  // Farthest first; NaN keys sort as nearest so the ordering stays strict and weak.
  auto key = [&forward](const Particle& p) {
    const float depth = dot3(p.position, forward);
    return depth == depth ? depth : -std::numeric_limits<float>::infinity();
  };
  std::sort(particles.begin(), particles.begin() + liveCount,
            [&key](const Particle& a, const Particle& b) { return key(a) > key(b); });
}
