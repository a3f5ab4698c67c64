#pragma once
// The picture of a scene that draws nothing yet: the back buffer cleared to one colour.

#include <cstdint>

class Scene;

// Clears the screen's back buffer to the colour (0xRRGGBBAA) and its depth buffer to 1.
void clearSceneFrame(const Scene& scene, std::uint32_t packedColor);
