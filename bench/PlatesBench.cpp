// One frame of the closing scene, update and render, at the size given (default 640 x 360), in
// three views: the opening shot in the plain form (arg 0) and the plates form (arg 1), and the
// closing pull-back a third of the way out (arg 2), the whole dust cloud in sight, beside a bare
// full-screen pass timed in the same run. The scene first plays 12 s of its opening shot so that
// both particle systems are full (999 plates, 3999 dust), then holds its camera. PlatesFrame
// waits for each frame by reading the back buffer; PlatesPasses waits after every pass, giving
// each its own counter (milliseconds, a read-back included, whose cost alone is syncMs). Run from
// the source root.
// Usage: bench_PlatesBench [--size=WxH] [benchmark options]

#include "bench/BareFullScreenPass.h"
#include "bench/SceneBench.h"
#include "engine/Adapter.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/Screen.h"
#include "engine/Timer.h"
#include "production/plates/Plates.h"
#include "toolkit/GBuffer.h"
#include "toolkit/TextureReadback.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>

namespace {

constexpr double kFrame = 1.0 / 30.0;
constexpr double kWarmUp = 12.0;            // seconds of the opening shot before timing
constexpr double kMusicTimeAtStart = 140.0;  // the global clock, for the glow and the plates' lift
constexpr float kPullBackProgress = 0.3f;

enum View : std::int64_t { kPlainForm, kPlatesForm, kPullBack };

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct PlatesBenchScene {
  explicit PlatesBenchScene(Screen& screen) : fullScreen(currentAdapter, screen.settings.width, screen.settings.height) {
    gBuffer.create(currentAdapter, screen.settings.width, screen.settings.height);
    scene = std::make_unique<Plates>(&screen, currentAdapter, currentAdapter->context.get());
    scene->init();
    globalTimer.total = kMusicTimeAtStart;
    scene->onEventBegin({0.0, 0.0, "Gostek", false, false, false});
    for (double t = 0.0; t < kWarmUp; t += kFrame) advance();
    openingProgress = platesShotProgress;

    backBufferReadback = std::make_unique<TextureReadback>(currentAdapter, screen.backBuffer.get());
    litReadback = std::make_unique<TextureReadback>(currentAdapter, scene->hdrTarget.get());
    gBufferReadback = std::make_unique<TextureReadback>(currentAdapter, gBuffer.textures[0].get());
  }

  ~PlatesBenchScene() { scene->release(); }

  // The view held from now on: the camera stands still in it (the pull-back's own speed is undone
  // before every update).
  void hold(std::int64_t view) {
    platesMode = view == kPlatesForm;
    scene->shotIndex = view == kPullBack ? Plates::kPullBackShot : 0;
    heldProgress = view == kPullBack ? kPullBackProgress : openingProgress;
  }

  // The clocks one frame on, then the scene's update.
  void advance() {
    if (heldProgress) {
      platesCameraSpeed = 0.0f;
      platesShotProgress = *heldProgress;
    }
    for (Timer* timer : {&globalTimer, &sceneTimer}) {
      timer->delta = kFrame;
      timer->total += kFrame;
    }
    scene->update();
  }

  GBuffer gBuffer;
  std::unique_ptr<Plates> scene;
  float openingProgress = 0.0f;
  std::optional<float> heldProgress;  // none while the opening shot plays
  BareFullScreenPass fullScreen;
  std::unique_ptr<TextureReadback> backBufferReadback;
  std::unique_ptr<TextureReadback> litReadback;
  std::unique_ptr<TextureReadback> gBufferReadback;
};

std::unique_ptr<PlatesBenchScene> bench;

void BareFullScreenPass(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(bench->fullScreen.run());
}
BENCHMARK(BareFullScreenPass)->UseManualTime()->Unit(benchmark::kMillisecond);

void PlatesFrame(benchmark::State& state) {
  bench->hold(state.range(0));
  const double floor = bench->fullScreen.mean();
  double total = 0.0;
  for (auto _ : state) {
    const auto start = Clock::now();
    bench->advance();
    bench->scene->render(bench->gBuffer);
    bench->backBufferReadback->read();
    const double seconds = secondsSince(start);
    state.SetIterationTime(seconds);
    total += seconds;
  }
  const double frame = total / static_cast<double>(state.iterations());
  state.counters["fps"] = 1.0 / frame;
  state.counters["overFullScreen"] = frame / floor;
}
BENCHMARK(PlatesFrame)->Arg(kPlainForm)->Arg(kPlatesForm)->Arg(kPullBack)->UseManualTime()->Unit(benchmark::kMillisecond);

void PlatesPasses(benchmark::State& state) {
  bench->hold(state.range(0));
  Plates& scene = *bench->scene;
  const GBuffer& gBuffer = bench->gBuffer;
  const char* const names[] = {"updateMs", "gBufferMs", "lightsMs", "imageLightingMs", "dustMs", "postMs"};
  double sums[std::size(names)] = {};
  double sync = 0.0;
  for (auto _ : state) {
    const auto frameStart = Clock::now();
    auto start = frameStart;
    // The pass's time to now, once its target is read back (update draws nothing).
    auto lap = [&](int pass, TextureReadback* readback) {
      if (readback) readback->read();
      sums[pass] += secondsSince(start);
      start = Clock::now();
    };
    bench->advance();
    lap(0, nullptr);
    scene.renderGBufferPass(gBuffer);
    lap(1, bench->gBufferReadback.get());
    scene.renderLights(gBuffer);
    lap(2, bench->litReadback.get());
    scene.renderImageLighting(gBuffer);
    lap(3, bench->litReadback.get());
    scene.renderDust();
    lap(4, bench->litReadback.get());
    scene.renderPostChain(gBuffer);
    lap(5, bench->backBufferReadback.get());
    state.SetIterationTime(secondsSince(frameStart));
    const auto syncStart = Clock::now();
    bench->litReadback->read();
    sync += secondsSince(syncStart);
  }
  const auto iterations = static_cast<double>(state.iterations());
  for (std::size_t pass = 0; pass < std::size(names); ++pass) state.counters[names[pass]] = sums[pass] / iterations * 1e3;
  state.counters["syncMs"] = sync / iterations * 1e3;
}
BENCHMARK(PlatesPasses)->Arg(kPlainForm)->Arg(kPlatesForm)->Arg(kPullBack)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runSceneBench(argc, argv, bench); }
