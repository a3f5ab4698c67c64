/*
 * Pairs output file names with their builder functions in one table, made on the first call and
 * shared afterwards; no model is built until a caller runs an entry's build.
 */
#include "tools/meshgen/Models.h"

namespace meshgen {

const std::vector<ModelEntry>& modelCatalog() {
  static const std::vector<ModelEntry> catalog = {
      {"gate3.lwo", buildGateRing},
      {"kask_separated.lwo", buildHelmetBust},
      {"krysztaly.lwo", buildCrystal},
      {"obelisk.lwo", buildObelisk},
      {"blobotron3.lwo", buildBlobs},
      {"art_deco_body_med_vertexmap.lwo", buildSmoothStatue},
      {"art_deco_body_med_quads.lwo", buildPlatedStatue},
      {"tet-v5_calibrated.lwo", buildTetraShells},
  };
  return catalog;
}

}  // namespace meshgen
