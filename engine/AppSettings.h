#pragma once
// The start settings handed to the run loop.

#include "engine/Format.h"

#include <cstdint>

using AppFlags = std::uint32_t;
inline constexpr AppFlags AppFlagVsync = 1u << 0;       // present with sync interval 1
inline constexpr AppFlags AppFlagFullscreen = 1u << 1;
inline constexpr AppFlags AppFlagDeviceDebug = 1u << 2;  // debug device: driver messages logged, objects named
inline constexpr AppFlags AppFlagConsole = 1u << 9;     // open a console and log to it

struct AppSettings {
  AppFlags flags = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  FormatCode colorFormat = kFormatNone;  // 0: the screen's default
  FormatCode depthFormat = kFormatNone;  // 0: the screen's default
};
