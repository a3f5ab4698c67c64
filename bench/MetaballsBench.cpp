// One frame of the Metaballs scene (update, then render into the back buffer), headless, beside
// the floor of the same number of bare full-screen passes measured in the same run, and the
// frame's passes one by one: the six 1024 capture faces, the pieces and the marching-cubes draw
// into the G-buffer, the lights, the image lighting, the sky and cloud, the post chain. Each
// timing waits for the picture by reading the pass's target back (the wait itself is reported
// as readbackMs). The scene clock walks through the section at 30 frames a second.
//
//   bench_MetaballsBench [--size=WxH] [benchmark options]     (default 640x360)
//
// Run from the source root (the programs and models load from data/).

#include "bench/BareFullScreenPass.h"
#include "bench/SceneBench.h"
#include "engine/Adapter.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/RenderTargetSet.h"
#include "engine/Screen.h"
#include "engine/Timer.h"
#include "production/ScenePasses.h"
#include "production/metaballs/Metaballs.h"
#include "toolkit/GBuffer.h"
#include "toolkit/PassSetup.h"
#include "toolkit/TextureReadback.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr double kFrameStep = 1.0 / 30.0;
constexpr double kSectionSeconds = 22.0;
// Full-screen passes of a frame: the image lighting's two bloom blurs and composite, four of
// ambient occlusion, four of depth of field, tone mapping, colour grade and FXAA.
constexpr int kFullScreenPasses = 15;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct MetaballsFrame {
  explicit MetaballsFrame(Screen& screen) : fullScreen(currentAdapter, width(), height()) {
    gBuffer.create(currentAdapter, width(), height());
    scene = std::make_unique<Metaballs>(&screen, currentAdapter, currentAdapter->context.get());
    scene->init();

    gBufferWait = std::make_unique<TextureReadback>(currentAdapter, gBuffer.textures[0].get());
    litWait = std::make_unique<TextureReadback>(currentAdapter, scene->hdrTarget.get());
    backBufferWait = std::make_unique<TextureReadback>(currentAdapter, screen.backBuffer.get());
    cubeWait = std::make_unique<TextureReadback>(currentAdapter, scene->cubeCamera.depthTarget.get());
    // The driver finishes each program at its first draw: keep that out of the timings.
    frame();
  }

  ~MetaballsFrame() { scene->release(); }

  static int width() { return currentScreen->settings.width; }
  static int height() { return currentScreen->settings.height; }

  // The clocks one frame on, the scene's wrapping round the section.
  void tick() {
    now += kFrameStep;
    for (Timer* timer : {&globalTimer, &sceneTimer}) timer->delta = kFrameStep;
    globalTimer.total = now;
    sceneTimer.total = std::fmod(now, kSectionSeconds);
  }

  double frame() {
    tick();
    const auto start = Clock::now();
    scene->update();
    scene->render(gBuffer);
    backBufferWait->read();
    return secondsSince(start);
  }

  double timed(const std::function<void()>& pass, TextureReadback& wait) {
    const auto start = Clock::now();
    pass();
    wait.read();
    return secondsSince(start);
  }

  // The G-buffer bound again without clearing, as the surface draw finds it after the pieces.
  void bindGBufferKept() {
    RenderTargetSet targets(0, 0, gBuffer.textures[0].get(), currentScreen->depthBuffer.get(), 0);
    for (int i = 1; i < 4; ++i) targets.color[i] = gBuffer.textures[i].get();
    currentAdapter->context->bindTargets(targets);
  }

  GBuffer gBuffer;
  std::unique_ptr<Metaballs> scene;
  BareFullScreenPass fullScreen;
  std::unique_ptr<TextureReadback> gBufferWait, litWait, backBufferWait, cubeWait;
  double now = 0.0;
};

std::unique_ptr<MetaballsFrame> bench;

void BareFullScreenPasses(benchmark::State& state) {
  for (auto _ : state) {
    double seconds = 0.0;
    for (int i = 0; i < kFullScreenPasses; ++i) seconds += bench->fullScreen.run();
    state.SetIterationTime(seconds);
  }
  state.counters["passes"] = kFullScreenPasses;
}
BENCHMARK(BareFullScreenPasses)->UseManualTime()->Unit(benchmark::kMillisecond);

void MetaballsFrameTotal(benchmark::State& state) {
  double seconds = 0.0;
  for (auto _ : state) {
    const double frame = bench->frame();
    seconds += frame;
    state.SetIterationTime(frame);
  }
  state.counters["fps"] = static_cast<double>(state.iterations()) / seconds;
}
BENCHMARK(MetaballsFrameTotal)->UseManualTime()->Unit(benchmark::kMillisecond);

// One frame pass by pass; each counter is that pass's milliseconds, its wait included. The
// update holds the cloud step and its capture; the six capture faces are timed again alone.
void MetaballsFramePasses(benchmark::State& state) {
  Metaballs& scene = *bench->scene;
  Context& context = *currentAdapter->context;
  std::vector<std::pair<const char*, double>> totals = {
      {"updateMs", 0}, {"piecesMs", 0},        {"marchingCubesMs", 0}, {"lightsMs", 0},      {"imageLightingMs", 0},
      {"skyAndCloudMs", 0}, {"postMs", 0}, {"captureFacesMs", 0},  {"readbackMs", 0}};
  constexpr std::size_t kFramePasses = 7;
  for (auto _ : state) {
    bench->tick();
    std::vector<double> passes;
    passes.push_back(bench->timed([&] { scene.update(); }, *bench->cubeWait));
    const float t = static_cast<float>(sceneTimer.total);
    const Metaballs::PiecePoses poses = scene.piecePoses(t);
    passes.push_back(bench->timed(
        [&] {
          bindGBufferPass(context, bench->gBuffer, currentScreen->depthBuffer.get(), 0);
          scene.camera.updateProjection(MetaballsFrame::width(), MetaballsFrame::height());
          Matrix4 viewProjection;
          scene.camera.viewProjection(viewProjection);
          scene.drawPieces(poses, scene.camera.view(), viewProjection);
          context.unbindTargets();
        },
        *bench->gBufferWait));
    passes.push_back(bench->timed(
        [&] {
          bench->bindGBufferKept();
          scene.drawSurface(poses, scene.camera.view(), t);
          context.unbindTargets();
        },
        *bench->gBufferWait));
    passes.push_back(bench->timed(
        [&] {
          renderLightPasses(context, scene.lights, bench->gBuffer, currentScreen->depthBuffer.get(), scene.camera,
                            scene.hdrTarget.get());
        },
        *bench->litWait));
    passes.push_back(bench->timed(
        [&] {
          renderSceneImageLighting(scene.imageLighting, context, currentScreen->depthBuffer.get(),
                                   scene.hdrTarget.get(), scene.cubeCamera.colorCube.get(), scene.camera,
                                   bench->gBuffer);
        },
        *bench->litWait));
    passes.push_back(bench->timed([&] { scene.renderForward(); }, *bench->litWait));
    passes.push_back(bench->timed([&] { scene.renderPost(bench->gBuffer); }, *bench->backBufferWait));
    passes.push_back(bench->timed([&] { scene.captureEnvironmentCube(); }, *bench->cubeWait));
    passes.push_back(bench->timed([] {}, *bench->litWait));
    double frame = 0.0;
    for (std::size_t i = 0; i < passes.size(); ++i) {
      totals[i].second += passes[i];
      if (i < kFramePasses) frame += passes[i];
    }
    state.SetIterationTime(frame);
  }
  for (const auto& [name, seconds] : totals)
    state.counters[name] = seconds * 1e3 / static_cast<double>(state.iterations());
}
BENCHMARK(MetaballsFramePasses)->UseManualTime()->Unit(benchmark::kMillisecond);

// The marching-cubes draw alone, into the G-buffer as the pieces left it, at the scene time of
// the argument (seconds): the surface grows arms as the pieces part.
void MarchingCubesDraw(benchmark::State& state) {
  Metaballs& scene = *bench->scene;
  const float t = static_cast<float>(state.range(0));
  const Metaballs::PiecePoses poses = scene.piecePoses(t);
  for (auto _ : state) {
    state.SetIterationTime(bench->timed(
        [&] {
          bench->bindGBufferKept();
          scene.drawSurface(poses, scene.camera.view(), t);
          currentAdapter->context->unbindTargets();
        },
        *bench->gBufferWait));
  }
}
BENCHMARK(MarchingCubesDraw)->Arg(0)->Arg(5)->Arg(11)->Arg(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// The six 1024 faces of the environment capture alone.
void CaptureFaces(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(bench->timed([] { bench->scene->captureEnvironmentCube(); }, *bench->cubeWait));
}
BENCHMARK(CaptureFaces)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runSceneBench(argc, argv, bench); }
