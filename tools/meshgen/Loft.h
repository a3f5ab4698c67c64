#pragma once
// Surfaces swept through a sequence of rings: lathes, tapered prisms, limbs, tori.

#include <functional>
#include <vector>

#include "tools/meshgen/Shape.h"

namespace meshgen {

// A ring of points going round once; a ring of one point is a pole.
using Ring = std::vector<Vec3>;

struct LoftOptions {
  bool closedSequence = false;  // the last ring joins the first (a torus); no caps
  bool quadCaps = false;        // open ends closed by fans of quads (needs an even ring size > 4)
  uint16_t sideGroup = 0;       // smoothing groups of side and cap faces
  uint16_t capGroup = 1;
  // Surface of the side face between ring i and i + 1 at segment j; all faces get 0 otherwise.
  std::function<uint16_t(size_t ring, size_t segment)> surfaceOf;
};

// Rings other than poles must all have the same size. Open ends that are not poles get a flat
// cap around the ring's centroid. The result is closed and wound outward; side faces are quads
// (triangles next to a pole) and marked smooth.
Shape loft(const std::vector<Ring>& rings, const LoftOptions& options = {});

// A ring in the plane through centre spanned by unit axes u and v: radius along u scaled by
// aspectU, along v by aspectV; angle 0 lies on u. Points run from u towards v.
Ring ellipseRing(Vec3 centre, Vec3 u, Vec3 v, float radius, int segments, float aspectU = 1.0f,
                 float aspectV = 1.0f, float startAngle = 0.0f);

// Rings round the y axis from a profile of (radius, height) pairs; radius 0 makes a pole.
struct ProfilePoint {
  float radius;
  float height;
};
std::vector<Ring> latheRings(const std::vector<ProfilePoint>& profile, int segments,
                             float aspectX = 1.0f, float aspectZ = 1.0f, Vec3 offset = {});

}  // namespace meshgen
