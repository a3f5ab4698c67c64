#pragma once
// Encodes an Object as an LWO2 file: FORM/LWO2 with TAGS, then per layer LAYR, PNTS, BBOX,
// optional VMAP, POLS (FACE), PTAG SURF, optional PTAG SMGP and VMAD NORM, then one SURF per
// surface. Fails the tool on an object that the format cannot hold.

#include <cstdint>
#include <vector>

#include "tools/lwo2/LwoObject.h"

namespace lwo2 {

std::vector<uint8_t> encodeObject(const Object& object);

}  // namespace lwo2
