#pragma once
// The scene's process-wide lamp values and event counters: set at program start and kept for
// the whole run. The event handlers write them; update and render read them.

#include "engine/Vector4.h"

#include <cstdint>

// The lamp's emissive colour, its point light's colour and every particle's colour.
extern Vector4 jalousiesLightColour;
// The lamp sphere's centre and the particle emitter's origin.
extern Vector4 jalousiesLampPosition;
// The point light's brightness.
extern float jalousiesLampBrightness;
// "CAM" events received.
extern std::int32_t jalousiesCamCount;
// "BLYSK" events received.
extern std::int32_t jalousiesFlashCount;
