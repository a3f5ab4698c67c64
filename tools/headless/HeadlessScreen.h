#pragma once
// A Screen on a window of the "Halvane" class, for programs that render without a display.

#include "engine/Screen.h"

#include <cstdint>

// Selects the offscreen video and dummy audio drivers unless the environment names others,
// registers the window class and opens a Screen of the given size.
Screen* openHeadlessScreen(std::int32_t width, std::int32_t height);

// Deletes the Screen (no longer the current one) and destroys its window.
void closeHeadlessScreen(Screen* screen);
