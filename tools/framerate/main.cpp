// framerate [WxH]: plays the demo from the working directory's data/ folders through the real run
// loop at that size (default 640x360), windowed, without vsync, headless unless the environment
// names a video driver; prints the start-up time and the frames per second of each scene's
// stretch of the run to the standard output when the demo ends.

#include "engine/App.h"
#include "engine/FileHandlerSubsystem.h"
#include "platform/WicImaging.h"
#include "tools/framerate/MeasuredDemo.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

// Keeps the file handler's self-registering unit in the program.
[[maybe_unused]] __attribute__((used)) static kestrix::Subsystem* const toolSubsystems[] = {&fileHandlerSubsystem};

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 360;

}  // namespace

int main(int argc, char** argv) {
  const auto processStart = MeasuredDemo::Clock::now();
  AppSettings settings;
  settings.width = kDefaultWidth;
  settings.height = kDefaultHeight;
  if (argc > 2 || (argc == 2 && std::sscanf(argv[1], "%dx%d", &settings.width, &settings.height) != 2)) {
    std::fprintf(stderr, "usage: framerate [WxH]\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  kestrix::App::run(std::make_unique<MeasuredDemo>(processStart), settings);
  return 0;
}
