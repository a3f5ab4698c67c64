/*
 * Checks the generator's draws and its state against a linear congruential sequence worked out
 * beforehand.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

TEST(Random, FollowsTheLinearCongruentialSequence) {
  seedRandom(1);
  // state 1 -> 1*214013+2531011 = 2745024, >> 16 = 41.
  EXPECT_EQ(randomDraw(), 41);
  EXPECT_EQ(randomState(), 2745024u);
  const int expected[] = {18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(randomDraw(), value);
}

TEST(Random, ReseedingRepeatsTheSequenceAndWrapsModulo2To32) {
  seedRandom(12345);
  const int first = randomDraw();
  const int second = randomDraw();
  seedRandom(12345);
  EXPECT_EQ(randomDraw(), first);
  EXPECT_EQ(randomDraw(), second);
  seedRandom(0xFFFFFFFFu);
  randomDraw();
  // Modulo 2^32 the seed acts as -1, so the state is 2531011 - 214013 = 2316998.
  EXPECT_EQ(randomState(), 0xFFFFFFFFu * 214013u + 2531011u);
}
