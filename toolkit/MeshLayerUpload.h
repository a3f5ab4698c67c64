#pragma once
// Upload of one layer's polygons of one surface as a non-indexed vertex stream: every corner
// of the selected polygons in order, so the stream is a triangle list when they are triangles.

#include "toolkit/MeshVertex.h"

#include <vector>

class Geometry;
class MeshLayer;
struct MeshSurface;

// The corners of the layer's polygons of that surface (every polygon when surface is null):
// point position, corner normal, uv 0.
std::vector<MeshVertex> layerVertices(const MeshLayer& layer, const MeshSurface* surface);

// Puts layerVertices into an immutable vertex buffer in slot 0 of the geometry. A selection
// without polygons, or too large for one buffer, is a model error that ends the program.
void buildLayerVertexBuffer(Geometry& geometry, const MeshLayer& layer, const MeshSurface* surface);
