/*
 * Shows a uniform colour by calling clearSceneFrame on itself; with no resources made, release
 * stays empty.
 */
#include "production/Plates.h"

#include "production/SceneClear.h"

Plates::Plates(Screen* screen, Adapter* adapter, Context* context) : Scene(screen, adapter, context) {}

void Plates::init() {}

void Plates::update() {}

void Plates::render(const GBuffer&) {
  clearSceneFrame(*this, 0x303030FF);
}

void Plates::release() {}
