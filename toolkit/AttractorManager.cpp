/*
 * Holds attractors by id and forwards each call to them in turn.
 */
#include "toolkit/AttractorManager.h"

void AttractorManager::add(std::int32_t id, std::unique_ptr<Attractor> attractor) {
  // When the id is taken, the rejected attractor is destroyed along with the parameter.
  attractors.try_emplace(id, std::move(attractor));
}

void AttractorManager::update(AttractorParticle* particles, float t, float dt, float blend, float factor) {
  // The pointer is already advanced: with firstParticle 100, element 0 is particle 100 of the
  // shared array.
  for (auto& [id, attractor] : attractors) attractor->update(particles + attractor->firstParticle, t, dt, blend, factor);
}

void AttractorManager::placeParticles(AttractorParticle* particles) {
  for (auto& [id, attractor] : attractors) attractor->placeParticles(particles + attractor->firstParticle);
}

void AttractorManager::clear() { attractors.clear(); }
