/*
 * Gives the lamp's shared values their starting state: white, brightness 2000, both counters at
 * zero.
 */
#include "production/jalousies/JalousiesLamp.h"

Vector4 jalousiesLightColour{1.0f, 1.0f, 1.0f, 1.0f};
Vector4 jalousiesLampPosition{0.243f, 0.276f, 0.0f, 0.0f};
float jalousiesLampBrightness = 2000.0f;
std::int32_t jalousiesCamCount = 0;
std::int32_t jalousiesFlashCount = 0;
