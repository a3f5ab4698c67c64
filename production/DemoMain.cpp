#include "production/DemoMain.h"

#include "engine/App.h"
#include "engine/Log.h"
#include "platform/Win32Memory.h"
#include "production/Demo.h"

#include <cstdio>
#include <memory>

void refuseScreenBeyondMemory(const AppSettings& settings, std::uint64_t machineBytes) {
  const std::uint64_t needed = static_cast<std::uint64_t>(settings.width) *
                               static_cast<std::uint64_t>(settings.height) * kScreenTargetBytesPerPixel;
  if (machineBytes == 0 || needed <= machineBytes) return;
  constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
  char message[256];
  std::snprintf(message, sizeof message,
                "A %d x %d screen needs %.1f GiB for its render targets; this machine has %.1f GiB of memory",
                settings.width, settings.height, static_cast<double>(needed) / kGiB,
                static_cast<double>(machineBytes) / kGiB);
  kestrix::fatalError(message);
}

AppSettings appSettingsFrom(const DemoConfig& config) {
  AppSettings settings;
  settings.flags = (config.vsync ? AppFlagVsync : 0) | (config.fullscreen ? AppFlagFullscreen : 0);
  settings.width = config.width;
  settings.height = config.height;
  settings.colorFormat = kFormatNone;
  settings.depthFormat = kFormatNone;
  return settings;
}

int demoMain() {
  const AppSettings settings = appSettingsFrom(loadConfig());
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof memory;
  refuseScreenBeyondMemory(settings, GlobalMemoryStatusEx(&memory) ? memory.ullTotalPhys : 0);
  return kestrix::App::run(std::make_unique<Demo>(), settings);
}
