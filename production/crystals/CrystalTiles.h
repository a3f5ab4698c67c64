#pragma once
// The 10 x 10 patch of crystals repeated as a 3 x 3 tiling, and the view-cone test that skips
// the tiles the camera does not look toward.

#include "engine/Vector4.h"

#include <array>
#include <vector>

struct CrystalTile {
  float offsetX;
  float offsetZ;
};

// The centre first, then its four sides, then the four corners.
inline constexpr std::array<CrystalTile, 9> kCrystalTiles = {
    {{0, 0}, {10, 0}, {-10, 0}, {0, 10}, {0, -10}, {10, 10}, {10, -10}, {-10, 10}, {-10, -10}}};

// True when a corner of the tile on y = 0 lies within the cone of cosine 0.7 about the view
// direction (unit length) from the eye.
bool crystalTileInView(const CrystalTile& tile, const Vector4& eye, const Vector4& viewDirection);

// The tiles to draw, in tiling order, for an eye looking at the target.
std::vector<CrystalTile> crystalTilesInView(const Vector4& eye, const Vector4& target);
