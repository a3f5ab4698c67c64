// framerate [--first-frame] [WxH]: plays the demo from the working directory's data/ folders
// through the real run loop at that size (default 640x360), windowed, without vsync, headless
// unless the environment names a video driver; prints the start-up trace and the frames per
// second of each scene's stretch of the run to the standard output when the demo ends. With
// --first-frame the run ends once the first frame is presented.

#include "engine/App.h"
#include "engine/FileHandlerSubsystem.h"
#include "engine/StartupTrace.h"
#include "platform/HeapPolicy.h"
#include "platform/WicImaging.h"
#include "tools/framerate/MeasuredDemo.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

// Keeps the file handler's self-registering unit in the program.
[[maybe_unused]] __attribute__((used)) static kestrix::Subsystem* const toolSubsystems[] = {&fileHandlerSubsystem};

namespace {

constexpr int kDefaultWidth = 640;
constexpr int kDefaultHeight = 360;
// Field 22 of /proc/self/stat: the start time in clock ticks since boot.
constexpr int kStartTimeField = 22;

// When the kernel started the process (to the clock tick), else now.
MeasuredDemo::Clock::time_point processStartTime() {
  const auto now = MeasuredDemo::Clock::now();
  std::ifstream in("/proc/self/stat");
  const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t commandEnd = stat.rfind(')');
  timespec boot{};
  if (commandEnd == std::string::npos || clock_gettime(CLOCK_BOOTTIME, &boot) != 0) return now;
  // Fields from the third on follow the parenthesised command name.
  std::istringstream fields(stat.substr(commandEnd + 1));
  std::string field;
  for (int index = 3; index <= kStartTimeField; ++index) fields >> field;
  if (!fields) return now;
  const double started = std::strtod(field.c_str(), nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
  const double sinceBoot = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9;
  return now - std::chrono::duration_cast<MeasuredDemo::Clock::duration>(std::chrono::duration<double>(sinceBoot - started));
}

}  // namespace

int main(int argc, char** argv) {
  const auto processStart = processStartTime();
  StartupTrace::mark("process start to main");
  setHeapPolicy();
  AppSettings settings;
  settings.width = kDefaultWidth;
  settings.height = kDefaultHeight;
  bool firstFrameOnly = false;
  int arg = 1;
  if (arg < argc && std::strcmp(argv[arg], "--first-frame") == 0) {
    firstFrameOnly = true;
    ++arg;
  }
  if (argc - arg > 1 || (arg < argc && std::sscanf(argv[arg], "%dx%d", &settings.width, &settings.height) != 2)) {
    std::fprintf(stderr, "usage: framerate [--first-frame] [WxH]\n");
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  kestrix::App::run(std::make_unique<MeasuredDemo>(processStart, firstFrameOnly), settings);
  return 0;
}
