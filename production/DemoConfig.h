#pragma once
// config.ini: the four settings it can change and how it is read.

#include <cstdint>
#include <istream>

constexpr std::int32_t kMinScreenSize = 2;
constexpr std::int32_t kMaxScreenSize = 16384;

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
