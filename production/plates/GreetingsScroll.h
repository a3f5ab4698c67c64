#pragma once
// The greetings image's climb up the screen.

#include <cstdint>

// The image's next y (pixels, y down) after a frame of dt seconds on a screen screenHeight pixels
// high: up by 240 pixels per second of a 1080-line screen, scaled to the screen, until it stops
// at (144 - imageHeight) x screenHeight / 1080.
float scrolledGreetingsY(float y, std::int32_t imageHeight, std::int32_t screenHeight, float dt);
