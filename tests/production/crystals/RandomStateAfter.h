#pragma once
// The shared generator's state after a number of draws from a seed, worked out with the
// generator put back as it was: a check may then compare it with the state a call left, in
// whichever order the two sides are evaluated.

#include "engine/Random.h"

#include <cstdint>

inline std::uint32_t randomStateAfter(std::uint32_t seed, int draws) {
  const std::uint32_t current = randomState();
  seedRandom(seed);
  for (int i = 0; i < draws; ++i) randomDraw();
  const std::uint32_t after = randomState();
  seedRandom(current);
  return after;
}
