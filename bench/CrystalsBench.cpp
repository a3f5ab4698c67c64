// One frame of the Crystals scene (update and render, waited for by reading the back buffer
// back) at a few scene times, beside the bare full-screen pass floor of the same run, and the
// same frames pass by pass. The crystal tiles are the hot spot: their pass is also given per
// tile drawn. The size is --size=WxH (640x360 unless given). Run from the source root (the
// programs and models load from data/).

#include "bench/BareFullScreenPass.h"
#include "bench/SceneBench.h"
#include "engine/Context.h"
#include "engine/Screen.h"
#include "engine/Timer.h"
#include "production/ScenePasses.h"
#include "production/crystals/CrystalTiles.h"
#include "production/crystals/Crystals.h"
#include "toolkit/GBuffer.h"
#include "toolkit/TextureReadback.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrame = 1.0 / 30.0;
constexpr std::uint32_t kOpaqueBlack = 0x000000FF;
// Scene times in tenths of a second: early in the field, by the obelisk, up in the swarm, the
// nine-tile view before the end, and the last approach.
constexpr int kSceneTimes[] = {10, 50, 200, 300, 395, 450};

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct CrystalsBench {
  explicit CrystalsBench(Screen& screen)
      : fullScreen(currentAdapter, screen.settings.width, screen.settings.height),
        scene(&screen, currentAdapter, currentAdapter->context.get()) {
    gBuffer.create(currentAdapter, screen.settings.width, screen.settings.height);
    scene.init();
    gBufferReadback = std::make_unique<TextureReadback>(currentAdapter, gBuffer.textures[0].get());
    litReadback = std::make_unique<TextureReadback>(currentAdapter, scene.hdrTarget.get());
    backReadback = std::make_unique<TextureReadback>(currentAdapter, screen.backBuffer.get());
    // The driver finishes each program at its first draw: keep that out of the timings.
    for (int t : kSceneTimes) frame(t / 10.0);
  }

  ~CrystalsBench() { scene.release(); }

  // Both clocks as the run loop leaves them after a frame at scene time t.
  static void setClocks(double t) {
    for (Timer* timer : {&globalTimer, &sceneTimer}) {
      timer->delta = kFrame;
      timer->total = t;
    }
  }

  double frame(double t) {
    setClocks(t);
    const auto start = Clock::now();
    scene.update();
    scene.render(gBuffer);
    backReadback->read();
    return secondsSince(start);
  }

  BareFullScreenPass fullScreen;
  GBuffer gBuffer;
  Crystals scene;
  std::unique_ptr<TextureReadback> gBufferReadback;
  std::unique_ptr<TextureReadback> litReadback;
  std::unique_ptr<TextureReadback> backReadback;
};

std::unique_ptr<CrystalsBench> bench;

void BarePass(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(bench->fullScreen.run());
}
BENCHMARK(BarePass)->UseManualTime()->Unit(benchmark::kMillisecond);

void CrystalsFrame(benchmark::State& state) {
  const double t = static_cast<double>(state.range(0)) / 10.0;
  const double floor = bench->fullScreen.mean();
  double total = 0.0;
  for (auto _ : state) {
    const double seconds = bench->frame(t);
    state.SetIterationTime(seconds);
    total += seconds;
  }
  const double perFrame = total / static_cast<double>(state.iterations());
  state.counters["framesPerSecond"] = 1.0 / perFrame;
  state.counters["floorPasses"] = perFrame / floor;
  state.counters["floorMs"] = floor * 1e3;
}

// The frame's passes one by one, each waited for by reading its target back; the read-back's
// own cost is taken off.
void CrystalsPasses(benchmark::State& state) {
  const double t = static_cast<double>(state.range(0)) / 10.0;
  Crystals& scene = bench->scene;
  const auto readbackCost = [](TextureReadback& readback) {
    double seconds = 0.0;
    for (int i = 0; i < 4; ++i) {
      const auto start = Clock::now();
      readback.read();
      seconds += secondsSince(start) / 4.0;
    }
    return seconds;
  };
  TextureReadback& gBufferReadback = *bench->gBufferReadback;
  TextureReadback& litReadback = *bench->litReadback;
  TextureReadback& backReadback = *bench->backReadback;
  const double gBufferWait = readbackCost(gBufferReadback);
  const double litWait = readbackCost(litReadback);
  const double backWait = readbackCost(backReadback);

  enum Pass { Update, Instances, Clear, Tiles, Ripple, Obelisk, Swarm, Lights, ImageLighting, Post, PassCount };
  const char* const names[PassCount] = {"updateMs", "instancesMs", "clearMs",        "crystalTilesMs", "rippleMs",
                                        "obeliskMs", "swarmMs",    "lightsMs", "imageLightingMs", "postMs"};
  double sums[PassCount] = {};
  std::size_t tiles = 0;
  Context& context = *currentAdapter->context;
  const GBuffer& gBuffer = bench->gBuffer;
  for (auto _ : state) {
    CrystalsBench::setClocks(t);
    double seconds[PassCount] = {};
    const auto timed = [&](Pass pass, TextureReadback* wait, double waitCost, auto&& work) {
      const auto start = Clock::now();
      work();
      if (wait) wait->read();
      seconds[pass] = secondsSince(start) - waitCost;
    };
    const float time = static_cast<float>(t);
    timed(Update, nullptr, 0.0, [&] { scene.update(); });
    const Matrix4 view = scene.camera.view();
    const Matrix4 projection = scene.camera.projection;
    const Vector4 eye = scene.eyeController->position(time);
    const Vector4 target = scene.targetController->position(time);
    timed(Instances, nullptr, 0.0, [&] {
      scene.buildCrystalInstances(time * 0.3f);
      scene.uploadCrystalInstances();
    });
    timed(Clear, &gBufferReadback, gBufferWait, [&] {
      bindGBufferPass(context, gBuffer, currentScreen->depthBuffer.get(), kOpaqueBlack);
      scene.camera.updateProjection(currentScreen->settings.width, currentScreen->settings.height);
    });
    timed(Tiles, &gBufferReadback, gBufferWait, [&] {
      scene.drawCrystalTiles(view, projection, Matrix4::identity(), {}, Crystals::mirrorNormalAt(time), eye, target);
    });
    timed(Ripple, &gBufferReadback, gBufferWait,
          [&] { scene.drawRippleSurface(view, projection, Matrix4::identity()); });
    timed(Obelisk, &gBufferReadback, gBufferWait,
          [&] { scene.drawObelisk(view, projection, Matrix4::identity()); });
    timed(Swarm, &gBufferReadback, gBufferWait, [&] {
      scene.stepSwarm(time);
      scene.drawSwarm(view, projection);
      context.unbindTargets();
    });
    timed(Lights, &litReadback, litWait, [&] {
      renderLightPasses(context, scene.lights, gBuffer, currentScreen->depthBuffer.get(), scene.camera,
                        scene.hdrTarget.get());
    });
    timed(ImageLighting, &litReadback, litWait, [&] {
      renderSceneImageLighting(scene.imageLighting, context, currentScreen->depthBuffer.get(), scene.hdrTarget.get(),
                               scene.environmentTexture, scene.camera, gBuffer);
    });
    timed(Post, &backReadback, backWait, [&] { scene.renderPostChain(gBuffer); });

    double total = 0.0;
    for (int p = 0; p < PassCount; ++p) {
      sums[p] += seconds[p];
      total += seconds[p];
    }
    state.SetIterationTime(total);
    tiles = crystalTilesInView(eye, target).size();
  }
  const double iterations = static_cast<double>(state.iterations());
  for (int p = 0; p < PassCount; ++p) state.counters[names[p]] = sums[p] / iterations * 1e3;
  state.counters["tiles"] = static_cast<double>(tiles);
  state.counters["perTileMs"] = tiles ? sums[Tiles] / iterations * 1e3 / static_cast<double>(tiles) : 0.0;
}

void registerSceneTimes(benchmark::internal::Benchmark* benchmark) {
  for (int t : kSceneTimes) benchmark->Arg(t);
  benchmark->UseManualTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK(CrystalsFrame)->Apply(registerSceneTimes);
BENCHMARK(CrystalsPasses)->Apply(registerSceneTimes);

}  // namespace

int main(int argc, char** argv) { return runSceneBench(argc, argv, bench); }
