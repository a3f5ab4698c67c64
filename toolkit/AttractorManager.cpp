/*
 * Owns attractors in a map and forwards calls to them, passing each a pointer to its own first
 * particle.
 */
#include "toolkit/AttractorManager.h"

AttractorManager::~AttractorManager() {
  clear();
}

void AttractorManager::add(std::int32_t id, Attractor* attractor) {
  // When the id is taken, emplace stores nothing and the caller still owns the attractor.
  attractors.emplace(id, attractor);
}

void AttractorManager::update(AttractorParticle* particles, float t, float dt, float blend, float factor) {
  for (auto& [id, attractor] : attractors) attractor->update(particles + attractor->firstParticle, t, dt, blend, factor);
}

void AttractorManager::placeParticles(AttractorParticle* particles) {
  for (auto& [id, attractor] : attractors) attractor->placeParticles(particles + attractor->firstParticle);
}

void AttractorManager::clear() {
  for (auto& [id, attractor] : attractors) delete attractor;
  // Dropping the deleted pointers keeps the destructor's own clear from deleting them again.
  attractors.clear();
}
