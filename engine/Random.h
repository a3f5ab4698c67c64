#pragma once
// The one shared random generator. Scene set-up, emitters and the post effects all continue a
// single sequence, so the number and order of draws is part of the program's behaviour.

#include <cstdint>

// Next value in 0..32767: state = state * 214013 + 2531011 (mod 2^32), result (state >> 16) & 0x7FFF.
int randomDraw();

// Sets the state; the initial state is 1.
void seedRandom(std::uint32_t seed);

std::uint32_t randomState();
