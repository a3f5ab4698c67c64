/*
 * Its picture is one constant clear colour, drawn by clearSceneFrame without using the G-buffer;
 * nothing is allocated.
 */
#include "production/Metaballs.h"

#include "production/SceneClear.h"

Metaballs::Metaballs(Screen* screen, Adapter* adapter, Context* context) : Scene(screen, adapter, context) {}

void Metaballs::init() {}

void Metaballs::update() {}

void Metaballs::render(const GBuffer&) {
  clearSceneFrame(*this, 0x301048FF);
}

void Metaballs::release() {}
