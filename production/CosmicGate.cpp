/*
 * Fills the frame with one constant colour through clearSceneFrame; the other operations have
 * nothing to set up or free.
 */
#include "production/CosmicGate.h"

#include "production/SceneClear.h"

CosmicGate::CosmicGate(Screen* screen, Adapter* adapter, Context* context) : Scene(screen, adapter, context) {}

void CosmicGate::init() {}

void CosmicGate::update() {}

void CosmicGate::render(const GBuffer&) {
  clearSceneFrame(*this, 0x102040FF);
}

void CosmicGate::release() {}
