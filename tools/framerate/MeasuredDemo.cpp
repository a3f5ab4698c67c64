#include "tools/framerate/MeasuredDemo.h"

#include "production/SceneIndex.h"

#include <cstdio>

namespace {

double secondsSince(MeasuredDemo::Clock::time_point start) {
  return std::chrono::duration<double>(MeasuredDemo::Clock::now() - start).count();
}

}  // namespace

void MeasuredDemo::init() {
  Demo::init();
  initSeconds = secondsSince(processStart_);
}

void MeasuredDemo::render() {
  Demo::render();
  if (stretches.empty()) firstFrameSeconds = secondsSince(processStart_);
  if (stretches.empty() || stretches.back().scene != currentScene) stretches.push_back({currentScene, musicTime, musicTime, 0});
  stretches.back().musicEnd = musicTime;
  ++stretches.back().frames;
}

void MeasuredDemo::shutdown() {
  std::fputs(measurementReport(*this).c_str(), stdout);
  Demo::shutdown();
}

std::string measurementReport(const MeasuredDemo& demo) {
  std::string report;
  char line[160];
  std::snprintf(line, sizeof line, "start-up: Demo::init done %.3f s, first frame rendered %.3f s after process start\n",
                demo.initSeconds, demo.firstFrameSeconds);
  report += line;
  for (const MeasuredDemo::Stretch& stretch : demo.stretches) {
    const double span = stretch.musicEnd - stretch.musicStart;
    std::snprintf(line, sizeof line, "%-22s %8.3f - %8.3f s  %6lld frames  %6.2f fps\n",
                  std::string(sceneSectionNames[stretch.scene]).c_str(), stretch.musicStart, stretch.musicEnd,
                  static_cast<long long>(stretch.frames), span > 0.0 ? static_cast<double>(stretch.frames - 1) / span : 0.0);
    report += line;
  }
  return report;
}
