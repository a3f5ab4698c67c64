#pragma once
// The environment: a low-dynamic-range blue sky with a sun, drifting clouds and a bright
// horizon band, sampled into a cube map with a full mip chain.

#include "tools/texgen/DdsWriter.h"
#include "tools/toolsupport/Vec3.h"

namespace texgen {

// Colour (0..1 per channel) seen looking in the unit direction (left-handed, y up).
datagen::Vec3 skyColour(datagen::Vec3 direction);

// Direction through texel (x, y) of a cube face of the given edge, in the D3D face order
// +X, -X, +Y, -Y, +Z, -Z.
datagen::Vec3 cubeFaceDirection(int face, int x, int y, int edge);

// Renders every face on its own thread; the result does not depend on the thread timing.
CubeMapBgra renderSkyCubeMap(int edge);

}  // namespace texgen
