#pragma once
// The program's main body: reads config.ini, builds the start settings and runs the demo.

#include "engine/AppSettings.h"

#include <cstdint>
#include <istream>

// The four settings config.ini can change.
struct DemoConfig {
  std::int32_t width = 1920;
  std::int32_t height = 1080;
  bool fullscreen = true;
  bool vsync = true;
};

// Whitespace-separated words after an optional UTF-8 byte-order mark: "width" and "height" take
// the next word as an integer, "fullscreen" and "vsync" as 0 or 1; other words are skipped.
// Reading stops at the first value that cannot be read, which leaves its key as it was. A width
// or height outside [kMinScreenSize, kMaxScreenSize] is refused and reading goes on. Every word
// or value that is not used gets one log line.
void readConfig(std::istream& in, DemoConfig& config);

// config.ini from the working directory; the defaults when it is missing.
DemoConfig loadConfig();

AppSettings appSettingsFrom(const DemoConfig& config);

// Bytes the demo's targets take per pixel of the screen: the swap chain's buffer and the
// window's own surface and depth (16), the G-buffer (32), the post stack's full-size targets
// (ping and pong 16, depth of field 32, ambient occlusion 8, feedback 16) and its half-size ones
// (4), and each of the five scenes' lit target with its image-lighting bloom (5 x 12).
constexpr std::uint64_t kScreenTargetBytesPerPixel = 184;

// Ends the program before anything is made when the targets of a screen of the settings' size
// would not fit in the machine's memory (0: unknown, nothing is refused).
void refuseScreenBeyondMemory(const AppSettings& settings, std::uint64_t machineBytes);

constexpr std::int32_t kMinScreenSize = 2;
constexpr std::int32_t kMaxScreenSize = 16384;

// Reads config.ini and runs the demo; gives the run loop's exit status.
int demoMain();
