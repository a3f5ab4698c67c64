// One frame of the timeline: every event of the script visited at a music time.

#include "engine/Timer.h"
#include "production/Timeline.h"

#include <benchmark/benchmark.h>

namespace {

void countCall(void* context, TimelineEvent*) { ++*static_cast<long*>(context); }
void countProgress(void* context, TimelineEvent*, float) { ++*static_cast<long*>(context); }

void TimelineUpdate(benchmark::State& state) {
  Timeline timeline;
  timeline.load();
  long calls = 0;
  timeline.onInstant = {&calls, countCall};
  timeline.onBegin = {&calls, countCall};
  timeline.onEnd = {&calls, countCall};
  timeline.onProgress = {&calls, countProgress};
  globalTimer.delta = 1.0 / 60.0;
  float t = 0.0f;
  for (auto _ : state) {
    timeline.update(t);
    t = t < 185.0f ? t + 1.0f / 60.0f : 0.0f;
  }
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(TimelineUpdate);

}  // namespace

BENCHMARK_MAIN();
