/*
 * Bins particles into a flat array of cells by position, so that readers need to visit only the
 * cells in use. init lays out the cells and must run before insert, which refills them from
 * scratch. Cells hold pointers into the caller's records, so these must stay in place while the
 * grid is read.
 */
#include "toolkit/ParticleGrid.h"

#include "engine/Log.h"

#include <cmath>

void ParticleGrid::init(std::int32_t cellsX, std::int32_t cellsY, std::int32_t cellsZ, float size,
                        const Vector4* gridOrigin) {
  KX_CHECK(cellsX >= 0 && cellsY >= 0 && cellsZ >= 0, "particle grid with a negative cell count");
  origin = *gridOrigin;
  nx = cellsX;
  ny = cellsY;
  nz = cellsZ;
  cellSize = size;
  cellCount = nx * ny * nz;
  cells.assign(static_cast<std::size_t>(cellCount), ParticleGridCell{});
  touchedCells.assign(static_cast<std::size_t>(cellCount), nullptr);

  for (std::int32_t i = 0; i < nx; ++i) {
    for (std::int32_t j = 0; j < ny; ++j) {
      for (std::int32_t k = 0; k < nz; ++k) {
        // In a 2 x 3 x 4 grid, cell (1, 2, 3) is (1 * 3 + 2) * 4 + 3 = 23, the last one.
        ParticleGridCell& cell = cells[static_cast<std::size_t>((i * ny + j) * nz + k)];
        const float fi = static_cast<float>(i), fj = static_cast<float>(j), fk = static_cast<float>(k);
        cell.minCorner = origin + Vector4{fi * size, fj * size, fk * size, 0.0f};
        cell.maxCorner = origin + Vector4{(fi + 1.0f) * size, (fj + 1.0f) * size, (fk + 1.0f) * size, 0.0f};
      }
    }
  }
}

namespace {

// The cell coordinate along one axis, or -1 when it is outside 0..limit-1 or not a number.
std::int32_t cellCoordinate(float offset, float cellSize, std::int32_t limit) {
  // Rounding down sends an offset just below the origin to -1, where a plain cast would give cell
  // 0.
  const float cell = std::floor(offset / cellSize);
  // Written as a negated range test so that NaN, which fails both comparisons, is refused before
  // the cast.
  if (!(cell >= 0.0f && cell < static_cast<float>(limit))) return -1;
  return static_cast<std::int32_t>(cell);
}

}  // namespace

void ParticleGrid::insert(const Particle* records, std::int32_t count) {
  for (std::int32_t c = 0; c < cellCount; ++c) {
    cells[static_cast<std::size_t>(c)].count = 0;
    cells[static_cast<std::size_t>(c)].listed = false;
  }
  touchedCount = 0;

  for (std::int32_t r = 0; r < count; ++r) {
    const Particle& p = records[r];
    const std::int32_t cx = cellCoordinate(p.position.x - origin.x, cellSize, nx);
    const std::int32_t cy = cellCoordinate(p.position.y - origin.y, cellSize, ny);
    const std::int32_t cz = cellCoordinate(p.position.z - origin.z, cellSize, nz);
    if (cx < 0 || cy < 0 || cz < 0) continue;

    ParticleGridCell& cell = cells[static_cast<std::size_t>((cx * ny + cy) * nz + cz)];
    KX_CHECK(cell.count < ParticleGridCell::kCapacity, "particle grid cell is full");
    cell.particles[cell.count++] = &p;
    // The flag lists a cell once however many particles it gets, so touchedCells, sized to
    // cellCount, cannot overflow.
    if (!cell.listed) {
      cell.listed = true;
      touchedCells[static_cast<std::size_t>(touchedCount++)] = &cell;
    }
  }
}
