// framecapture [--size WxH] [--step seconds] [--out folder] [--sheet file] time...: writes
// <folder>/frame-<time>.png for each time, and with --sheet all of them on one contact sheet,
// from the working directory's data/ folders.

#include "engine/FileHandlerSubsystem.h"
#include "platform/HeapPolicy.h"
#include "platform/WicImaging.h"
#include "tools/framecapture/CaptureOptions.h"
#include "tools/framecapture/FrameCapture.h"

#include <cstdlib>

// Keeps the file handler's self-registering unit in the program.
[[maybe_unused]] __attribute__((used)) static kestrix::Subsystem* const toolSubsystems[] = {&fileHandlerSubsystem};

int main(int argc, char** argv) {
  setHeapPolicy();
  const std::optional<CaptureOptions> options = parseCaptureOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!options) return 2;
  // No window on the desktop and no sound; a setting of the caller's own wins.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  runCapture(*options);
  return 0;
}
