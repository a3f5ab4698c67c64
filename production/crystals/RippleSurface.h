#pragma once
// The ground of the crystal field: a static height field with circular ripples over the 10 x 10
// patch around the origin, as a 100 x 100 vertex grid with 32-bit triangle-list indices.

#include "toolkit/MeshVertex.h"

#include <cstdint>
#include <vector>

// The patch of ground, and of crystals, spans [-5, 5] on x and z.
constexpr float kPatchSize = 10.0f;
constexpr float kPatchHalf = 5.0f;

constexpr int kRippleGridSize = 100;
constexpr int kRippleVertexCount = kRippleGridSize * kRippleGridSize;
constexpr int kRippleIndexCount = (kRippleGridSize - 1) * (kRippleGridSize - 1) * 6;

// cos(2 pi |(x, z)| / 10) + 0.25 sin(x) cos(z).
float rippleHeight(float x, float z);

// Row i at z = i / 100 * 10 - 5, column j at x likewise; vertex i * 100 + j. The normals lean
// with the height differences as they are, uv zero.
std::vector<MeshVertex> rippleVertices();

// Two triangles per cell (a + 100, a + 1, a) and (a + 100, a + 101, a + 1), rows outer.
std::vector<std::uint32_t> rippleIndices();
