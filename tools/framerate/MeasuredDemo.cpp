/*
 * Wraps the demo's update, render and shutdown to time a run. Each render extends the current
 * stretch or opens a new one, and an empty list of stretches means that no frame has been rendered
 * yet. The first present is noticed only afterwards, by the next update or by shutdown, which then
 * prints the report.
 */
#include "tools/framerate/MeasuredDemo.h"

#include "engine/App.h"
#include "engine/StartupTrace.h"
#include "production/SceneIndex.h"

#include <cstdio>

namespace {

constexpr const char* kFirstRender = "first frame rendered";
constexpr const char* kFirstPresent = "first frame presented";

double secondsBetween(MeasuredDemo::Clock::time_point from, MeasuredDemo::Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

}  // namespace

void MeasuredDemo::markFirstPresent() {
  // Marks once, and not before a frame was rendered.
  if (firstPresentMarked_ || stretches.empty()) return;
  StartupTrace::mark(kFirstPresent);
  firstPresentMarked_ = true;
}

void MeasuredDemo::update() {
  markFirstPresent();
  Demo::update();
}

void MeasuredDemo::render() {
  Demo::render();
  // Tested before the first stretch is added below, so this runs for the first frame only.
  if (stretches.empty()) {
    StartupTrace::mark(kFirstRender);
    if (stopAfterFirstFrame_) quitRequested = true;
  }
  // A scene that comes back later gets a stretch of its own.
  if (stretches.empty() || stretches.back().scene != currentScene) stretches.push_back({currentScene, musicTime, musicTime, 0});
  stretches.back().musicEnd = musicTime;
  ++stretches.back().frames;
}

void MeasuredDemo::shutdown() {
  // Needed when the run stops after the first frame and no further update follows.
  markFirstPresent();
  std::fputs(measurementReport(*this).c_str(), stdout);
  Demo::shutdown();
}

std::string measurementReport(const MeasuredDemo& demo) {
  std::string report = "start-up, seconds from the process start:\n";
  char line[160];
  MeasuredDemo::Clock::time_point previous = demo.processStart;
  for (const StartupTrace::Mark& mark : StartupTrace::marks()) {
    std::snprintf(line, sizeof line, "  %-28s %7.3f  (%6.3f)\n", mark.step, secondsBetween(demo.processStart, mark.end),
                  secondsBetween(previous, mark.end));
    report += line;
    previous = mark.end;
  }
  for (const MeasuredDemo::Stretch& stretch : demo.stretches) {
    const double span = stretch.musicEnd - stretch.musicStart;
    // Frames are counted at both ends of the span, so 61 frames over 1 s are 60 intervals and 60
    // fps. A stretch with no span, such as a single frame, reports 0.
    std::snprintf(line, sizeof line, "%-22s %8.3f - %8.3f s  %6lld frames  %6.2f fps\n",
                  std::string(sceneSectionNames[stretch.scene]).c_str(), stretch.musicStart, stretch.musicEnd,
                  static_cast<long long>(stretch.frames), span > 0.0 ? static_cast<double>(stretch.frames - 1) / span : 0.0);
    report += line;
  }
  return report;
}
