#pragma once
// The program's main body: reads config.ini, builds the start settings and runs the demo.

#include "engine/AppSettings.h"
#include "engine/ScreenTargets.h"
#include "production/DemoConfig.h"

#include <cstdint>
#include <vector>

AppSettings appSettingsFrom(const DemoConfig& config);

// Every render target of the demo whose size follows the screen's, as their makers list them:
// the screen's own, the G-buffer, the post stack's, and each scene's lit target with its image
// lighting's.
std::vector<ScreenTargets> demoScreenTargets(const AppSettings& settings);

// Ends the program before anything is made when the demo's screen targets for the settings'
// size would not fit in the memory the machine has available (0: unknown, nothing is refused).
void refuseScreenBeyondMemory(const AppSettings& settings, std::uint64_t availableBytes);

// Reads config.ini and runs the demo; gives the run loop's exit status.
int demoMain();
