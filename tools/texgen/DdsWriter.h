#pragma once
// DDS files with the classic 124-byte header.

#include <cstdint>
#include <vector>

namespace texgen {

// A B8G8R8A8 cube map: six square faces (+X, -X, +Y, -Y, +Z, -Z), each with its full mip chain.
// levels[face][mip] holds the mip's pixels as B, G, R, A bytes, rows top to bottom.
struct CubeMapBgra {
  int edge = 0;
  int mipLevels = 0;
  std::vector<std::vector<std::vector<uint8_t>>> levels;
};

// Header (RGB | ALPHAPIXELS, 32-bit masks R 0xff0000, G 0xff00, B 0xff, A 0xff000000; cube map
// with all six faces) followed by the faces, each face all its mips from the largest.
std::vector<uint8_t> encodeCubeMapDds(const CubeMapBgra& cube);

}  // namespace texgen
