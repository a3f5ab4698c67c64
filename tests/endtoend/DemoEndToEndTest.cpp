// Runs the halvane program headless at 320 x 180 without vsync from a working directory of its
// own, and follows its trace lines as they arrive: every section starts in script order at its
// music time, and the program ends by itself at "DEMO END" with exit code 0.

#include "production/Timeline.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How late a line may arrive after its music time: a few frames of the sanitizer build on a slow
// machine, scheduling included. The frame rate itself is a benchmark figure, not this test's.
constexpr double kFrameTolerance = 1.0;
// Shutdown after "DEMO END": caches, scenes, device.
constexpr double kShutdownLimit = 15.0;
// Start-up, the whole track and shutdown.
constexpr double kRunLimit = 300.0;

struct TraceLine {
  double start;
  double end;
  std::string name;
  double arrival;  // seconds since the program was started
};

bool parseTrace(const std::string& line, double arrival, TraceLine& trace) {
  int consumed = 0;
  if (std::sscanf(line.c_str(), "%lf %lf %n", &trace.start, &trace.end, &consumed) != 2 || consumed == 0) return false;
  trace.name = line.substr(static_cast<std::size_t>(consumed));
  if (!trace.name.empty() && trace.name.back() == '\n') trace.name.pop_back();
  trace.arrival = arrival;
  return !trace.name.empty();
}

struct DemoRun {
  std::vector<TraceLine> traces;
  double exitedAt = 0.0;
  int status = -1;
};

DemoRun playDemo(const std::filesystem::path& dir) {
  const std::string command = "cd '" + dir.string() + "' && exec env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                              HALVANE_BINARY_DIR "/halvane' 2>stderr.txt";
  DemoRun run;
  const Clock::time_point started = Clock::now();
  std::FILE* out = popen(command.c_str(), "r");
  if (!out) return run;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, out)) {
    const double arrival = std::chrono::duration<double>(Clock::now() - started).count();
    TraceLine trace;
    if (parseTrace(buffer, arrival, trace)) run.traces.push_back(trace);
  }
  run.status = pclose(out);
  run.exitedAt = std::chrono::duration<double>(Clock::now() - started).count();
  return run;
}

TEST(DemoEndToEnd, PlaysTheWholeTrackAndEndsByItself) {
  // The program's stderr.txt stays in the folder for a look when the test fails.
  const ScratchFolder folder;
  const std::filesystem::path& dir = folder.path();
  std::filesystem::create_directory_symlink(std::filesystem::path(HALVANE_SOURCE_DIR) / "data", dir / "data");
  std::ofstream(dir / "config.ini") << "width 320\nheight 180\nfullscreen 0\nvsync 0\n";

  const DemoRun run = playDemo(dir);
  ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status;
  EXPECT_EQ(WEXITSTATUS(run.status), 0);

  Timeline script;
  script.load();
  const char* sections[] = {"Helm + Tunel", "Krysztalki + obelisk", "Bloby", "Kalejdoskop", "Gostek", "DEMO END"};
  std::vector<TraceLine> seen;
  for (const char* section : sections) {
    SCOPED_TRACE(section);
    const TimelineEvent* event = script.find(section);
    ASSERT_NE(event, nullptr);
    int count = 0;
    for (const TraceLine& trace : run.traces) {
      if (trace.name != section) continue;
      ++count;
      EXPECT_NEAR(trace.start, event->start, 1e-6);
      EXPECT_NEAR(trace.end, event->end, 1e-6);
      seen.push_back(trace);
    }
    ASSERT_EQ(count, 1);
  }
  // A ranged event begins on the first frame past its start, never before: the earliest of
  // those lines, less its start, is when the music started as seen from here.
  double musicOrigin = run.exitedAt;
  for (const TraceLine& trace : run.traces) {
    if (trace.end - trace.start >= 0.0001) musicOrigin = std::min(musicOrigin, trace.arrival - trace.start);
  }
  // In script order, each within a frame of its music time.
  for (std::size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(seen[i].name);
    if (i > 0) {
      EXPECT_GT(seen[i].arrival, seen[i - 1].arrival);
    }
    const double late = seen[i].arrival - musicOrigin - seen[i].start;
    std::printf("%-22s %.6f s, traced %.3f s after its music time\n", seen[i].name.c_str(), seen[i].start, late);
    EXPECT_LE(late, kFrameTolerance);
  }
  // Every event up to the end is traced as often as the script holds it.
  std::map<std::string, int> printed, scripted;
  for (const TraceLine& trace : run.traces) ++printed[std::to_string(trace.start) + " " + trace.name];
  for (const TimelineEvent& event : script.events) {
    if (event.start <= seen.back().start) ++scripted[std::to_string(event.start) + " " + event.name];
  }
  EXPECT_EQ(printed, scripted);
  EXPECT_LT(run.exitedAt - seen.back().arrival, kShutdownLimit);
  EXPECT_LT(run.exitedAt, kRunLimit);
}

}  // namespace
