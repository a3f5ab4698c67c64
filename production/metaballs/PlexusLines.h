#pragma once
// The plexus of a particle cloud: within each occupied grid cell, every ordered pair of distinct
// particles no farther apart than the threshold becomes a segment (so a pair in range is written
// twice, once from each end), at most a fixed number per cell.

#include "production/metaballs/Point3.h"

#include <cstdint>

class ParticleGrid;

constexpr float kPlexusDistanceSquared = 5.0f;
constexpr int kPlexusSegmentsPerCell = 16;
constexpr int kPlexusVerticesPerCell = 2 * kPlexusSegmentsPerCell;

// Writes the segments of the grid's last insert as vertex pairs (a's position, then b's), cell
// by cell in the grid's list order; returns the number of vertices. The vertex array must hold
// kPlexusVerticesPerCell for every occupied cell (capacity is checked).
std::int32_t writePlexusLines(const ParticleGrid& grid, Point3* vertices, std::int32_t capacity);
