// One Jalousies frame (update and render) at the size given by --size=WxH (default 640x360),
// with about 300 live particles, beside a bare full-screen pass of the same run; and the
// frame's parts one by one: the CPU work of the ring rebuild, the ring upload and the particle
// update, then each pass waited for by reading its target back (the read-back alone is
// measured too). Run from the source root (the programs load from data/binShaders).

#include "bench/BareFullScreenPass.h"
#include "bench/SceneBench.h"
#include "engine/Adapter.h"
#include "engine/GpuResource.h"
#include "engine/Screen.h"
#include "engine/Timer.h"
#include "production/jalousies/Jalousies.h"
#include "toolkit/GBuffer.h"
#include "toolkit/TextureReadback.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>

namespace {

constexpr double kFrame = 1.0 / 60.0;
// Scene times the frames cycle through: particles alive, before the VHS distortion.
constexpr double kFirstTime = 3.0;
constexpr double kLastTime = 20.0;

double secondsOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct JalousiesFrame {
  explicit JalousiesFrame(Screen& screen) : fullScreen(currentAdapter, screen.settings.width, screen.settings.height) {
    gBuffer.create(currentAdapter, screen.settings.width, screen.settings.height);
    scene = std::make_unique<Jalousies>(&screen, currentAdapter, currentAdapter->context.get());
    scene->init();
    hdrReadback = std::make_unique<TextureReadback>(currentAdapter, scene->hdrTarget.get());
    gBufferReadback = std::make_unique<TextureReadback>(currentAdapter, gBuffer.textures[0].get());
    backReadback = std::make_unique<TextureReadback>(currentAdapter, screen.backBuffer.get());

    // The swarm fills up over its life time; the programs are finished at their first draw.
    sceneTime = 0.0;
    while (sceneTime < kFirstTime) advance();
    frame();
  }

  ~JalousiesFrame() { scene->release(); }

  // The clocks one frame on, wrapping back to the first time.
  void tick() {
    sceneTime = sceneTime + kFrame >= kLastTime ? kFirstTime : sceneTime + kFrame;
    globalTimer.delta = kFrame;
    globalTimer.total += kFrame;
    sceneTimer.delta = kFrame;
    sceneTimer.total = sceneTime;
  }

  void advance() {
    tick();
    scene->update();
  }

  void frame() {
    advance();
    scene->render(gBuffer);
    backReadback->read();
  }

  GBuffer gBuffer;
  std::unique_ptr<Jalousies> scene;
  std::unique_ptr<TextureReadback> hdrReadback;
  std::unique_ptr<TextureReadback> gBufferReadback;
  std::unique_ptr<TextureReadback> backReadback;
  BareFullScreenPass fullScreen;
  double sceneTime = 0.0;
};

std::unique_ptr<JalousiesFrame> bench;

void BarePass(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(bench->fullScreen.run());
}
BENCHMARK(BarePass)->UseManualTime()->Unit(benchmark::kMillisecond);

void Frame(benchmark::State& state) {
  const double barePass = bench->fullScreen.mean();
  double total = 0.0;
  for (auto _ : state) {
    const double seconds = secondsOf([] { bench->frame(); });
    state.SetIterationTime(seconds);
    total += seconds;
  }
  const double perFrame = total / static_cast<double>(state.iterations());
  state.counters["fps"] = 1.0 / perFrame;
  state.counters["barePassMs"] = barePass * 1e3;
  state.counters["frameOverBarePass"] = perFrame / barePass;
  state.counters["particles"] = bench->scene->particles.liveCount;
}
BENCHMARK(Frame)->UseManualTime()->Unit(benchmark::kMillisecond);

// Each part of one frame in its own counter (milliseconds, averaged over the iterations).
void FrameParts(benchmark::State& state) {
  Jalousies& scene = *bench->scene;
  const GBuffer& gBuffer = bench->gBuffer;
  // CPU parts wait for nothing; a pass waits for the target it drew into.
  struct Part {
    const char* name;
    std::function<void()> work;
    TextureReadback* drawn = nullptr;
    double total = 0.0;
  };
  TextureReadback* hdr = bench->hdrReadback.get();
  Part parts[] = {
      {"readbackOnly", [] {}, hdr},
      {"buildRings", [&] { scene.buildRings(static_cast<float>(bench->sceneTime)); }},
      {"uploadRings", [&] { scene.uploadRings(); }},
      {"particleUpdate", [&] { scene.particles.update(scene.camera); }},
      {"gBuffer", [&] { scene.renderGBufferPass(gBuffer); }, bench->gBufferReadback.get()},
      {"lights", [&] { scene.renderLightPass(gBuffer); }, hdr},
      {"particlePass", [&] { scene.renderParticlePass(); }, hdr},
      {"imageLighting", [&] { scene.renderImageLightingPass(gBuffer); }, hdr},
      {"sky", [&] { scene.renderSkyPass(); }, hdr},
      {"post", [&] { scene.renderPostPass(gBuffer); }, bench->backReadback.get()},
  };
  for (auto _ : state) {
    bench->tick();
    double sum = 0.0;
    for (Part& part : parts) {
      const double seconds = secondsOf([&part] {
        part.work();
        if (part.drawn) part.drawn->read();
      });
      part.total += seconds;
      sum += seconds;
    }
    state.SetIterationTime(sum);
  }
  for (const Part& part : parts) state.counters[part.name] = part.total / static_cast<double>(state.iterations()) * 1e3;
}
BENCHMARK(FrameParts)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runSceneBench(argc, argv, bench); }
