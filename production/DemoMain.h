#pragma once
// The program's main body: reads config.ini, builds the start settings and runs the demo.

#include "engine/AppSettings.h"
#include "production/DemoConfig.h"

#include <cstdint>

AppSettings appSettingsFrom(const DemoConfig& config);

// Bytes the demo's targets take per pixel of the screen: the swap chain's buffer and the
// window's own surface and depth (16), the G-buffer (32), the post stack's full-size targets
// (ping and pong 16, depth of field 32, ambient occlusion 8, feedback 16) and its half-size ones
// (4), and each of the five scenes' lit target with its image-lighting bloom (5 x 12).
constexpr std::uint64_t kScreenTargetBytesPerPixel = 184;

// Ends the program before anything is made when the targets of a screen of the settings' size
// would not fit in the machine's memory (0: unknown, nothing is refused).
void refuseScreenBeyondMemory(const AppSettings& settings, std::uint64_t machineBytes);

// Reads config.ini and runs the demo; gives the run loop's exit status.
int demoMain();
