#pragma once
// Subdivided icosahedra with an optional radial displacement: blobs and orbs.

#include <functional>

#include "tools/meshgen/Shape.h"

namespace meshgen {

// A sphere of the given radius around centre, each icosahedron face split into 4^subdivisions
// triangles; displacement (unit direction) scales the radius by 1 + its value. Wound outward,
// every face smooth.
Shape icosphere(Vec3 centre, float radius, int subdivisions,
                const std::function<float(Vec3)>& displacement = {});

}  // namespace meshgen
