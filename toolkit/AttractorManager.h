#pragma once
// Keeps attractors by id and runs them, in ascending id order, over one shared particle array.

#include "toolkit/Attractor.h"

#include <cstdint>
#include <map>
#include <memory>

class AttractorManager {
public:
  // Keeps the attractor unless the id is already present, in which case nothing changes.
  void add(std::int32_t id, std::unique_ptr<Attractor> attractor);
  void update(AttractorParticle* particles, float t, float dt, float blend, float factor);
  void placeParticles(AttractorParticle* particles);
  void clear();

  std::map<std::int32_t, std::unique_ptr<Attractor>> attractors;
};
