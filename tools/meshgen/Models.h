#pragma once
// The production's eight models, each built from procedural primitives.

#include <vector>

#include "tools/lwo2/LwoObject.h"

namespace meshgen {

lwo2::Object buildGateRing();       // "gate3.lwo"
lwo2::Object buildHelmetBust();     // "kask_separated.lwo"
lwo2::Object buildCrystal();        // "krysztaly.lwo"
lwo2::Object buildObelisk();        // "obelisk.lwo"
lwo2::Object buildBlobs();          // "blobotron3.lwo"
lwo2::Object buildSmoothStatue();   // "art_deco_body_med_vertexmap.lwo"
lwo2::Object buildPlatedStatue();   // "art_deco_body_med_quads.lwo"
lwo2::Object buildTetraShells();    // "tet-v5_calibrated.lwo"

struct ModelEntry {
  const char* fileName;
  lwo2::Object (*build)();
};

// Every model under its file name, in a fixed order.
const std::vector<ModelEntry>& modelCatalog();

}  // namespace meshgen
