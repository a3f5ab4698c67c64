/*
 * Paints a single fixed colour per frame with clearSceneFrame, and keeps no state between frames
 * beyond the base class's pointers.
 */
#include "production/Jalousies.h"

#include "production/SceneClear.h"

Jalousies::Jalousies(Screen* screen, Adapter* adapter, Context* context) : Scene(screen, adapter, context) {}

void Jalousies::init() {}

void Jalousies::update() {}

void Jalousies::render(const GBuffer&) {
  clearSceneFrame(*this, 0x483010FF);
}

void Jalousies::release() {}
