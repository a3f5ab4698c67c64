/*
 * Checks the name hash against CRC-32 values and on data holding zero bytes.
 */
#include "engine/NameHash.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(NameHash, IsCrc32WithTheLowestBitInverted) {
  EXPECT_EQ(nameHash("abc"), 0x352441C3u);
  EXPECT_EQ(nameHash(""), 0x00000001u);
  EXPECT_EQ(nameHash(nullptr, 0), 0x00000001u);
  // The standard check value of CRC-32 is 0xCBF43926.
  EXPECT_EQ(nameHash("123456789"), 0xCBF43927u);
}

// A hash that stopped at the first zero would see only the byte 1 in both arrays.
TEST(NameHash, CoversEveryByteIncludingZeros) {
  const unsigned char a[4] = {1, 0, 0, 0};
  const unsigned char b[4] = {1, 0, 0, 1};
  EXPECT_NE(nameHash(a, 4), nameHash(b, 4));
  EXPECT_NE(nameHash(a, 3), nameHash(a, 4));
}
