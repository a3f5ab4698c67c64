/*
 * Keeps the whole sequence in one variable, so seeding with a saved randomState() resumes it.
 */
#include "engine/Random.h"

namespace {
std::uint32_t state = 1;
}

int randomDraw() {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFFu);
}

void seedRandom(std::uint32_t seed) {
  state = seed;
}

std::uint32_t randomState() {
  return state;
}
