/*
 * Picks the tiles worth drawing by comparing the direction from the eye to each corner with the
 * view direction. The result keeps the tiling order and may be empty.
 */
#include "production/crystals/CrystalTiles.h"

#include "production/crystals/RippleSurface.h"

namespace {

constexpr float kViewConeCosine = 0.7f;

// The order the corners are tried in.
constexpr float kCornerSigns[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};

}  // namespace

bool crystalTileInView(const CrystalTile& tile, const Vector4& eye, const Vector4& viewDirection) {
  for (const auto& sign : kCornerSigns) {
    const Vector4 corner{tile.offsetX + sign[0] * kPatchHalf, 0.0f, tile.offsetZ + sign[1] * kPatchHalf, 0.0f};
    // Both vectors have unit length, so the product is the cosine of the angle between them; 0.7
    // corresponds to about 45.6 degrees.
    if (dot3(normalize3(corner - eye), viewDirection) > kViewConeCosine) return true;
  }
  return false;
}

std::vector<CrystalTile> crystalTilesInView(const Vector4& eye, const Vector4& target) {
  const Vector4 direction = normalize3(target - eye);
  std::vector<CrystalTile> tiles;
  for (const CrystalTile& tile : kCrystalTiles)
    if (crystalTileInView(tile, eye, direction)) tiles.push_back(tile);
  return tiles;
}
