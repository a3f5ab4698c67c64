// One CosmicGate frame (update and render, waited for by reading the back buffer back) at the
// size given by --size=WxH (default 640x360), beside a bare full-screen pass of the same size
// measured in the same run; and the same frame split by pass, each pass finished before the
// next one starts. The scene stands on the scripted camera looking down the
// mirrored tunnel with its dust flying, the heaviest state of its section.
// Run from the source root (the programs load from data/binShaders).

#include "bench/BareFullScreenPass.h"
#include "bench/SceneBench.h"
#include "engine/Adapter.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/Screen.h"
#include "engine/Timer.h"
#include "production/cosmicgate/CosmicGate.h"
#include "toolkit/GBuffer.h"
#include "tools/headless/ForwardingDeviceContext.h"
#include "toolkit/TextureReadback.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr double kFrameStep = 1.0 / 30.0;
// Inside "Prequel", after the second "FX": mirrored across x = 0.
constexpr double kStartTime = 12.0;
constexpr std::uint32_t kMirrorAcrossX = 2;
// Enough frames for the dust to reach its steady count (5 s of life).
constexpr int kDustFrames = 160;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

enum Pass { CubeCapture, GBufferPass, Lights, ImageLightingPass, Extras, Post, kPassCount };
constexpr std::array<const char*, kPassCount> kPassNames = {"cubeMs", "gBufferMs", "lightsMs",
                                                            "imageLightingMs", "dustGlassMs", "postMs"};

// Finishes the device's work at every change of targets and charges the time since the last
// change to the pass those targets belonged to, told apart by the views bound.
class PassClock final : public ForwardingDeviceContext {
public:
  PassClock(Adapter& adapter, CosmicGate& scene, const GBuffer& gBuffer)
      : ForwardingDeviceContext(adapter.immediateContext.get()), use(adapter, *this), scene(scene), gBuffer(gBuffer) {}

  void start() {
    glFinish();
    mark = Clock::now();
    pass = CubeCapture;
  }
  void stop() { charge(); }

  void OMSetRenderTargets(UINT count, ID3D11RenderTargetView* const* targets, ID3D11DepthStencilView* depth) override {
    charge();
    if (count > 0 && targets[0]) pass = passOf(targets[0], depth != nullptr);
    next->OMSetRenderTargets(count, targets, depth);
  }

  std::array<double, kPassCount> seconds{};

private:
  void charge() {
    glFinish();
    const Clock::time_point now = Clock::now();
    seconds[pass] += std::chrono::duration<double>(now - mark).count();
    mark = now;
  }

  Pass passOf(ID3D11RenderTargetView* target, bool withDepth) const {
    for (int face = 0; face < CubeCamera::kFaceCount; ++face)
      if (target == scene.cubeCamera.colorCube->renderTargetView(face)) return CubeCapture;
    if (target == gBuffer.textures[0]->renderTargetView(0)) return GBufferPass;
    if (target == scene.imageLighting.bloomTargetA->renderTargetView(0) ||
        target == scene.imageLighting.bloomTargetB->renderTargetView(0))
      return ImageLightingPass;
    if (target == scene.hdrTarget->renderTargetView(0)) {
      if (withDepth) return Extras;
      // The composite after the bloom blurs draws onto the lit target too.
      return pass == ImageLightingPass ? ImageLightingPass : Lights;
    }
    return Post;
  }

  DeviceContextOverride use;
  CosmicGate& scene;
  const GBuffer& gBuffer;
  Clock::time_point mark;
  Pass pass = CubeCapture;
};

struct Bench {
  explicit Bench(Screen& screen) : fullScreen(currentAdapter, screen.settings.width, screen.settings.height) {
    gBuffer.create(currentAdapter, screen.settings.width, screen.settings.height);
    scene = std::make_unique<CosmicGate>(&screen, currentAdapter, currentAdapter->context.get());
    scene->init();
    TimelineEvent prequel{};
    prequel.name = "Prequel";
    scene->onEventBegin(prequel);
    scene->kaleidoscopeMode = kMirrorAcrossX;
    globalTimer.total = sceneTimer.total = kStartTime;
    for (int i = 0; i < kDustFrames; ++i) step();
    backBuffer = std::make_unique<TextureReadback>(currentAdapter, screen.backBuffer.get());
    // The driver finishes each program at its first draw: keep that out of the timings.
    render();
  }

  ~Bench() { scene->release(); }

  // The clocks one frame on, then the scene's update.
  void step() {
    for (Timer* timer : {&globalTimer, &sceneTimer}) {
      timer->delta = kFrameStep;
      timer->total += kFrameStep;
    }
    scene->update();
  }

  void render() {
    scene->render(gBuffer);
    backBuffer->read();
  }

  GBuffer gBuffer;
  std::unique_ptr<CosmicGate> scene;
  std::unique_ptr<TextureReadback> backBuffer;
  BareFullScreenPass fullScreen;
};

std::unique_ptr<Bench> bench;

void FullScreenPass(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(bench->fullScreen.run());
}
BENCHMARK(FullScreenPass)->UseManualTime()->Unit(benchmark::kMillisecond);

void CosmicGateFrame(benchmark::State& state) {
  const double floor = bench->fullScreen.mean();
  double total = 0.0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    bench->step();
    bench->render();
    const double seconds = secondsSince(start);
    state.SetIterationTime(seconds);
    total += seconds;
  }
  const double frame = total / static_cast<double>(state.iterations());
  state.counters["fps"] = 1.0 / frame;
  state.counters["floorMs"] = floor * 1e3;
  state.counters["overFullScreen"] = frame / floor;
}
BENCHMARK(CosmicGateFrame)->UseManualTime()->Unit(benchmark::kMillisecond);

void CosmicGatePasses(benchmark::State& state) {
  PassClock clock(*currentAdapter, *bench->scene, bench->gBuffer);
  double update = 0.0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    bench->step();
    update += secondsSince(start);
    clock.start();
    bench->scene->render(bench->gBuffer);
    clock.stop();
    state.SetIterationTime(secondsSince(start));
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["updateMs"] = update / iterations * 1e3;
  for (int pass = 0; pass < kPassCount; ++pass) state.counters[kPassNames[pass]] = clock.seconds[pass] / iterations * 1e3;
}
BENCHMARK(CosmicGatePasses)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return runSceneBench(argc, argv, bench); }
