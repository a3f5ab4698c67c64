#pragma once
// The marching-cubes tables the surface program reads from its constant buffers. Corner k of a
// cell is the corner with bit k of the case index; edge e joins the two corners of its
// connection entry.

#include "engine/Vector4.h"

#include <array>
#include <cstdint>

constexpr int kCubeCorners = 8;
constexpr int kCubeEdges = 12;
constexpr int kCubeCases = 256;
// Five triangles of three edges, filled up with -1.
constexpr int kTriangleRowLength = 16;

// Offsets of the eight corners from the cell's minimum corner (w = 1); zero until the scene's
// init fills them.
extern Vector4 mcCornerOffsets[kCubeCorners];
// From the first corner of each edge to the second (w = 1); zero until the scene's init.
extern Vector4 mcEdgeDirections[kCubeEdges];

extern const std::int32_t mcEdgeConnections[kCubeEdges][2];
// Bit e of entry i: edge e has one corner inside and one outside in case i.
extern const std::int32_t mcEdgeFlags[kCubeCases];
// Row i: the edges of the triangles of case i, three per triangle.
using TriangleRow = std::array<std::int32_t, kTriangleRowLength>;
extern const std::array<TriangleRow, kCubeCases> mcTriangleTable;

// Writes the corner offsets and edge directions.
void fillMarchingCubesVectors();
