#pragma once
// The 32-byte vertex of procedural meshes and model uploads (the adapter's default format
// {POSITION, NORMAL, TEXCOORD0}) and its upload into vertex slot 0 of a Geometry.

#include "engine/GpuResourceDesc.h"

#include <vector>

class Geometry;

struct MeshVertex {
  float position[3];
  float normal[3];
  float uv[2];
};
static_assert(sizeof(MeshVertex) == 32);

// Creates the vertex resource {flags, 256 bits per element, one element per vertex} with the
// vertices as initial data in the geometry's slot 0. An occupied slot, no vertices or more than
// fit a buffer are programming errors.
void uploadMeshVertices(Geometry& geometry, GpuResourceFlags flags, const std::vector<MeshVertex>& vertices);
