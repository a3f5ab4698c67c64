/*
 * Clears the frame to a fixed colour in render and holds no resources, so its other operations are
 * empty.
 */
#include "production/Crystals.h"

#include "production/SceneClear.h"

Crystals::Crystals(Screen* screen, Adapter* adapter, Context* context) : Scene(screen, adapter, context) {}

void Crystals::init() {}

void Crystals::update() {}

void Crystals::render(const GBuffer&) {
  clearSceneFrame(*this, 0x104038FF);
}

void Crystals::release() {}
