#include "production/crystals/Crystals.h"

#include "production/SceneClear.h"

void Crystals::render(const GBuffer&) {
  clearSceneFrame(*this, 0x104038FF);
}
