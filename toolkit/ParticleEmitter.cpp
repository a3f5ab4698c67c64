/*
 * Picks random start positions and velocities for new particles, in coordinates around zero;
 * turning and moving them elsewhere is left to the caller.
 */
#include "toolkit/ParticleEmitter.h"

#include "engine/Random.h"

float randomUnit() {
  return static_cast<float>(randomDraw()) / 32767.0f;
}

void SphereEmitter::emit(Particle* particle, const ParticleSpawnParams* params) {
  const float a = randomUnit() * 2.0f - 1.0f;
  const float b = randomUnit() * 2.0f - 1.0f;
  const float c = randomUnit() * 2.0f - 1.0f;
  // Interpolates between the radii: inner 2, outer 4 and a draw of 0.25 give 2.5. The same
  // direction then scales the velocity, so the particle flies straight away from the centre.
  const float radius = innerRadius + (outerRadius - innerRadius) * randomUnit();
  const Vector4 direction = normalize3(Vector4{c, b, a, 0.0f});
  particle->position = direction * radius;
  particle->velocity = direction * params->speed;
}

void PlaneEmitter::emit(Particle* particle, const ParticleSpawnParams* params) {
  const float z = minZ + (maxZ - minZ) * randomUnit();
  const float x = minX + (maxX - minX) * randomUnit();
  particle->position = {x, 0.0f, z, 0.0f};
  particle->velocity = {0.0f, params->speed, 0.0f, 0.0f};
}
