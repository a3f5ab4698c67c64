#pragma once
// A uniform grid of cubic cells over a box, rebuilt on every insert, for finding particles that
// are near each other. Only the cells that received a particle are listed for readers.

#include "engine/Vector4.h"
#include "toolkit/Particle.h"

#include <cstdint>
#include <vector>

struct ParticleGridCell {
  static constexpr int kCapacity = 128;

  Vector4 minCorner;
  Vector4 maxCorner;
  const Particle* particles[kCapacity] = {};
  std::int32_t count = 0;
  bool listed = false;
};

class ParticleGrid {
public:
  // nx x ny x nz cells of edge cellSize from the minimum corner origin (x, y, z used).
  void init(std::int32_t nx, std::int32_t ny, std::int32_t nz, float cellSize, const Vector4* origin);

  // Empties every cell, then bins the records; records outside the half-open box are skipped.
  void insert(const Particle* records, std::int32_t count);

  // Cell (i, j, k) is at (i * ny + j) * nz + k.
  std::vector<ParticleGridCell> cells;
  std::int32_t cellCount = 0;
  float cellSize = 0.0f;
  // The first touchedCount entries are the cells the last insert filled, in the order filled.
  std::vector<ParticleGridCell*> touchedCells;
  std::int32_t touchedCount = 0;
  std::int32_t nx = 0;
  std::int32_t ny = 0;
  std::int32_t nz = 0;
  Vector4 origin;
};
