// The cost of each scene's post chain at 640 x 360, from a lit HDR picture with its G-buffer
// and depth into an 8-bit target, after one untimed run of every chain. Each iteration waits
// for the picture by reading the final target back. Run from the source root (the programs
// load from data/binShaders).

#include "engine/Adapter.h"
#include "engine/Camera.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/RenderTargetSet.h"
#include "engine/Screen.h"
#include "engine/Subsystem.h"
#include "toolkit/GBuffer.h"
#include "toolkit/PassSetup.h"
#include "toolkit/PostStack.h"
#include "tools/headless/HeadlessScreen.h"
#include "tools/headless/TextureReadback.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct ChainEntry {
  PostEffectType type;
  float params[2];  // the first two parameters; the others keep their defaults
};

// The chains the scenes queue every frame, in scene order.
const std::vector<ChainEntry> kChains[] = {
    {{PostEffectType::Ssao, {0.035f, 4.0f}}, {PostEffectType::DepthOfField, {0.22f, 5.0f}},
     {PostEffectType::ToneMapping, {1.0f, 0.0f}}, {PostEffectType::Fxaa, {}}, {PostEffectType::ColorGrade, {}},
     {PostEffectType::Grain, {8.0f, 0.0f}}, {PostEffectType::Vhs, {0.0f, 0.0f}}},
    {{PostEffectType::Ssao, {0.03f, 8.0f}}, {PostEffectType::DepthOfField, {0.45f, 5.0f}},
     {PostEffectType::ToneMapping, {1.0f, 0.0f}}, {PostEffectType::Fxaa, {}},
     {PostEffectType::BrightnessAccumulation, {40.0f, 0.05f}}, {PostEffectType::Bloom, {0.5f, 2.0f}},
     {PostEffectType::ColorGrade, {}}},
    {{PostEffectType::Ssao, {0.1f, 1.2f}}, {PostEffectType::DepthOfField, {0.35f, 3.5f}},
     {PostEffectType::ToneMapping, {1.0f, 0.0f}}, {PostEffectType::ColorGrade, {}}, {PostEffectType::Fxaa, {}}},
    {{PostEffectType::Ssao, {0.2f, 8.0f}}, {PostEffectType::DepthOfField, {0.77f, 24.0f}},
     {PostEffectType::ToneMapping, {1.0f, 0.0f}}, {PostEffectType::Fxaa, {}}, {PostEffectType::ColorGrade, {}},
     {PostEffectType::Grain, {8.0f, 0.0f}}, {PostEffectType::Vhs, {1.0f, 0.0f}}},
    {{PostEffectType::Ssao, {0.2f, 8.0f}}, {PostEffectType::Feedback, {0.1f, 1.2f}},
     {PostEffectType::DepthOfField, {0.12f, 5.0f}}, {PostEffectType::ToneMapping, {1.5f, 0.0f}},
     {PostEffectType::Fxaa, {}}, {PostEffectType::ColorGrade, {}}, {PostEffectType::Vhs, {0.0f, 0.0f}},
     {PostEffectType::Grain, {8.0f, 1.0f}}},
};

std::unique_ptr<GpuResource> texture(FormatCode format, GpuResourceFlags bind) {
  return createPassTexture(currentAdapter, kWidth, kHeight, format, bind);
}

void clear(GpuResource* target, GpuResource* depth, const float (&colour)[4], float depthValue) {
  RenderTargetSet set(kClearColor | kClearDepthStencil, 0, target, depth, 0);
  for (int c = 0; c < 4; ++c) set.clearColor[c] = colour[c];
  set.clearDepth = depthValue;
  currentAdapter->context->bindTargets(set);
  currentAdapter->context->unbindTargets();
}

struct PostChainScene {
  PostChainScene() {
    camera.lookAt({0, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0});
    camera.updateProjection(kWidth, kHeight);
    stack.init(currentAdapter, *currentScreen, camera);
    gBuffer.create(currentAdapter, kWidth, kHeight);
    source = texture(kFormatRGBA16F, kResourceRenderTarget);
    depth = texture(kFormatDepth24Stencil8, kResourceDepthStencil);
    finalTarget = texture(kFormatRGBA8, kResourceRenderTarget);
    finalReadback = std::make_unique<TextureReadback>(currentAdapter, finalTarget.get());
    // A wall 12 units away facing the camera.
    clear(source.get(), depth.get(), {0.6f, 0.5f, 0.4f, 1.0f}, 0.99f);
    clear(gBuffer.textures[1].get(), nullptr, {0.0f, 0.0f, -1.0f, 12.0f}, 1.0f);
    // The driver finishes each program at its first draw: keep that out of the timings.
    for (const std::vector<ChainEntry>& chain : kChains) run(chain);
  }

  void run(const std::vector<ChainEntry>& chain) {
    for (const ChainEntry& link : chain) {
      PostEffectEntry entry;
      entry.type = link.type;
      setPostEffectDefaults(entry, link.type);
      if (link.type != PostEffectType::Fxaa && link.type != PostEffectType::ColorGrade) {
        entry.param1 = link.params[0];
        entry.param2 = link.params[1];
      }
      stack.push(entry);
    }
    stack.apply(currentAdapter->context.get(), source.get(), finalTarget.get(), gBuffer, depth.get(), camera);
    finish();
  }

  // Waits until the final target is drawn by copying it out.
  void finish() { finalReadback->read(); }

  Camera camera;
  PostStack stack;
  GBuffer gBuffer;
  std::unique_ptr<GpuResource> source;
  std::unique_ptr<GpuResource> depth;
  std::unique_ptr<GpuResource> finalTarget;
  std::unique_ptr<TextureReadback> finalReadback;
};

std::unique_ptr<PostChainScene> scene;

// Argument: the scene index, 0 CosmicGate to 4 Plates.
void SceneChain(benchmark::State& state) {
  const std::vector<ChainEntry>& chain = kChains[state.range(0)];
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scene->run(chain);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["entries"] = static_cast<double>(chain.size());
}
BENCHMARK(SceneChain)->DenseRange(0, 4)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::unique_ptr<Screen> screen = openHeadlessScreen(kWidth, kHeight);
  kestrix::Subsystem::setGlobalLevel(0x7f);
  scene = std::make_unique<PostChainScene>();
  benchmark::RunSpecifiedBenchmarks();
  scene.reset();
  kestrix::Subsystem::setGlobalLevel(0);
  closeHeadlessScreen(std::move(screen));
  benchmark::Shutdown();
  return 0;
}
