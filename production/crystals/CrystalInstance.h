#pragma once

#include <cstdint>

// One crystal of the field as the instanced program reads it (76 bytes): a world matrix of four
// rows for row vectors, the fourth holding the position, then the colour factors.
struct CrystalInstance {
  float world[4][4];
  float tint[3];
};

static_assert(sizeof(CrystalInstance) == 76, "the instance stride of the crystal format");
