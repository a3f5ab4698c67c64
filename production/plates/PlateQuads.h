#pragma once
// The plates form of the figure: every quad of a model layer as two triangles of its own, with
// the quad's face normal and one random value per quad that tells the plates apart.

#include "toolkit/MeshVertex.h"

#include <vector>

class MeshLayer;

// Six vertices per polygon, for the corners 0, 1, 2, 0, 2, 3, each with the face normal and the
// texture coordinate (v, 0), v = (draw mod 1000) / 100000 from one shared random draw per quad in
// polygon order. A polygon of other than four corners is a model error naming the file and the
// polygon, which ends the program before any of its corners is read.
std::vector<MeshVertex> plateQuadVertices(const MeshLayer& layer, const char* modelFile);
