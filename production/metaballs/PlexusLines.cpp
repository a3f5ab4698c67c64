/*
 * Joins nearby particles that share a grid cell with line segments, up to a fixed budget per cell.
 * Particles in different cells are not joined, however close.
 */
#include "production/metaballs/PlexusLines.h"

#include "engine/Log.h"
#include "toolkit/ParticleGrid.h"

namespace {

Point3 pointOf(const Particle& particle) {
  return {particle.position.x, particle.position.y, particle.position.z};
}

}  // namespace

std::int32_t writePlexusLines(const ParticleGrid& grid, Point3* vertices, std::int32_t capacity) {
  // Checked once for the worst case, 32 vertices per cell, so the writes below need no test.
  KX_CHECK(grid.touchedCount <= capacity / kPlexusVerticesPerCell, "plexus line buffer too small for the grid");
  std::int32_t count = 0;
  for (std::int32_t c = 0; c < grid.touchedCount; ++c) {
    const ParticleGridCell& cell = *grid.touchedCells[c];
    // Five particles all in range form 20 ordered pairs; the first four use up the 16 segments.
    int budget = kPlexusSegmentsPerCell;
    for (std::int32_t i = 0; i < cell.count; ++i) {
      const Particle& a = *cell.particles[i];
      for (std::int32_t j = 0; j < cell.count && budget != 0; ++j) {
        const Particle& b = *cell.particles[j];
        if (&b == &a) continue;
        const Vector4 apart = b.position - a.position;
        if (dot3(apart, apart) > kPlexusDistanceSquared) continue;
        vertices[count++] = pointOf(a);
        vertices[count++] = pointOf(b);
        --budget;
      }
    }
  }
  return count;
}
