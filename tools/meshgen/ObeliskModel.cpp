#include <cmath>

#include "tools/meshgen/Icosphere.h"
#include "tools/meshgen/LayerAssembly.h"
#include "tools/meshgen/Loft.h"
#include "tools/meshgen/Models.h"

namespace meshgen {
namespace {

constexpr uint16_t bubble = 0;
constexpr uint16_t innerParts = 1;
constexpr uint16_t ship = 2;
constexpr float kPlinthFoot = -1.0f;

// A square of half-width w with its corners cut by c, in the plane y = height.
Ring chamferedSquare(float height, float w, float c) {
  float e = w - c;
  return {{w, height, -e}, {w, height, e},  {e, height, w},   {-e, height, w},
          {-w, height, e}, {-w, height, -e}, {-e, height, -w}, {e, height, -w}};
}

Shape slab(float bottom, float top, float w, float c) {
  return loft({chamferedSquare(bottom, w, c), chamferedSquare(top, w, c)});
}

}  // namespace

// A slender obelisk of 8 units over y = 0, so that the swarm circling its axis shows round it:
// a tapered needle with a pyramidion ("Ship"), a stepped plinth and two collar bands
// ("Inner"), and an orb hovering over the tip ("Bubble"). It stands at the corner of the
// rippled ground, which lies 0.4 to 0.85 below y = 0 under the plinth: the plinth's foot goes
// down into it.
lwo2::Object buildObelisk() {
  Shape shaft = loft({chamferedSquare(0.45f, 0.27f, 0.05f), chamferedSquare(7.2f, 0.16f, 0.03f),
                      {{0.0f, 8.0f, 0.0f}}});
  shaft.setSurface(ship);

  Shape details = slab(kPlinthFoot, 0.3f, 1.2f, 0.2f);
  details.append(slab(0.3f, 0.45f, 0.75f, 0.12f));
  details.append(slab(2.45f, 2.6f, 0.33f, 0.06f));
  details.append(slab(4.95f, 5.1f, 0.29f, 0.05f));
  details.setSurface(innerParts);

  Shape orb = icosphere({0.0f, 8.8f, 0.0f}, 0.5f, 2,
                        [](Vec3 d) { return 0.05f * std::sin(6.0f * d.y) * std::cos(5.0f * d.x); });
  orb.setSurface(bubble);

  Shape obelisk = shaft;
  obelisk.append(details);
  obelisk.append(orb);
  obelisk.triangulate();

  lwo2::Object object;
  object.surfaces = {{"Bubble", {0.1f, 0.1f, 0.1f}, 1.0f, 1.2f},
                     {"Inner", {0.1f, 0.1f, 0.1f}, 1.0f, 0.0f},
                     {"Ship", {0.1f, 0.1f, 0.1f}, 1.0f, 0.0f}};
  object.layers.push_back(makeLayer({0, "obelisk"}, obelisk));
  return object;
}

}  // namespace meshgen
