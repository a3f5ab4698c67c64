#pragma once
// Turns shapes into LWO2 layers.

#include <string>

#include "tools/lwo2/LwoObject.h"
#include "tools/meshgen/Shape.h"

namespace meshgen {

struct LayerSettings {
  uint16_t number = 0;
  std::string name;
  std::optional<uint16_t> parent;
  bool smoothingGroups = false;  // write the faces' groups as "PTAG" "SMGP"
  std::string normalMapName;     // non-empty: per-corner smooth normals of the smooth faces
};

lwo2::Layer makeLayer(const LayerSettings& settings, const Shape& shape);

}  // namespace meshgen
