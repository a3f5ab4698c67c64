/*
 * Turns the settings read from config.ini into the start settings of the engine and runs the demo
 * with them. Control runs one way through demoMain: configuration, settings, memory check, run
 * loop. The check adds up the screen-sized targets the demo lists for those settings and compares
 * the total with the free physical memory, so it has to stay ahead of App::run.
 */
#include "production/DemoMain.h"

#include "engine/App.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "platform/Win32Memory.h"
#include "production/Demo.h"
#include "production/SceneIndex.h"
#include "production/ScenePasses.h"
#include "toolkit/ImageLighting.h"
#include "toolkit/PostStack.h"

#include <cstdio>
#include <memory>

std::vector<ScreenTargets> demoScreenTargets(const AppSettings& settings) {
  std::vector<ScreenTargets> targets = Screen::targetsFor(settings);
  targets.push_back(GBuffer::kScreenTargets);
  for (const ScreenTargets& post : PostStack::screenTargets()) targets.push_back(post);
  // Every scene's targets are counted at once, five times each with SceneCount at 5, not just
  // those of the current scene.
  targets.push_back(kSceneTarget.times(SceneCount));
  targets.push_back(ImageLighting::kScreenTargets.times(SceneCount));
  return targets;
}

void refuseScreenBeyondMemory(const AppSettings& settings, std::uint64_t availableBytes) {
  const std::uint64_t needed = screenTargetBytes(demoScreenTargets(settings), settings.width, settings.height);
  // A total exactly equal to the available bytes still passes.
  if (availableBytes == 0 || needed <= availableBytes) return;
  constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;
  char message[256];
  std::snprintf(message, sizeof message,
                "A %d x %d screen needs %.1f GiB for its render targets; this machine has %.1f GiB of memory available",
                settings.width, settings.height, static_cast<double>(needed) / kGiB,
                static_cast<double>(availableBytes) / kGiB);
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
  // GlobalMemoryStatusEx fails unless dwLength holds the structure's size beforehand; a failure is
  // passed on as 0, which skips the check.
  memory.dwLength = sizeof memory;
  refuseScreenBeyondMemory(settings, GlobalMemoryStatusEx(&memory) ? memory.ullAvailPhys : 0);
  return kestrix::App::run(std::make_unique<Demo>(), settings);
}
