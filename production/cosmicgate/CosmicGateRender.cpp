#include "production/SceneClear.h"
#include "production/cosmicgate/CosmicGate.h"

void CosmicGate::render(const GBuffer&) {
  clearSceneFrame(*this, 0x102040FF);
}
