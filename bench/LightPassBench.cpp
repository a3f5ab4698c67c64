// The cost of one point light of the light pass at 640 x 360 against a bare full-screen pass,
// on a G-buffer holding a wall facing the camera. Each iteration waits for the picture by
// reading the lit target back; the ratio counter is per light over the full-screen pass.
// Run from the source root (the programs load from data/binShaders).

#include "engine/Adapter.h"
#include "engine/Camera.h"
#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/RenderTargetSet.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/Subsystem.h"
#include "toolkit/GBuffer.h"
#include "toolkit/LightSet.h"
#include "toolkit/PassSetup.h"
#include "tools/headless/HeadlessScreen.h"
#include "tools/headless/TextureReadback.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct LightPassScene {
  LightPassScene() {
    gBuffer.create(currentAdapter, kWidth, kHeight);
    depth = texture(kFormatDepth24Stencil8, kResourceDepthStencil);
    lit = texture(kFormatRGBA16F, kResourceRenderTarget);
    litReadback = std::make_unique<TextureReadback>(currentAdapter, lit.get());
    camera.lookAt({0, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0});
    camera.updateProjection(kWidth, kHeight);

    // A wall about 12 units away: one depth and a normal toward the camera everywhere.
    static const float colours[4][4] = {{0.8f, 0.8f, 0.8f, 0.0f}, {0.0f, 0.0f, -1.0f, 12.0f},
                                        {0.04f, 0.04f, 0.04f, 0.5f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    for (int i = 0; i < 4; ++i) {
      RenderTargetSet set(kClearColor | kClearDepthStencil, 0, gBuffer.textures[i].get(), depth.get(), 0);
      for (int c = 0; c < 4; ++c) set.clearColor[c] = colours[i][c];
      set.clearDepth = 0.99f;
      currentAdapter->context->bindTargets(set);
    }
    currentAdapter->context->unbindTargets();

    fill = loadPassProgram(currentAdapter, "solidFill", "mainVS", "mainPS");

    lights.adapter = currentAdapter;
    lights.initPointLights();
  }

  static std::unique_ptr<GpuResource> texture(FormatCode format, GpuResourceFlags bind) {
    return createPassTexture(currentAdapter, kWidth, kHeight, format, bind);
  }

  // Waits until the lit target is drawn by copying it out.
  void finish() { litReadback->read(); }

  void bindLit() { currentAdapter->context->bindTargets(RenderTargetSet(0, 0, lit.get(), nullptr, 0)); }

  // Seconds for one full-screen fill pass.
  double fullScreenPass() {
    const auto start = std::chrono::steady_clock::now();
    bindLit();
    ConstantBuffer* constants = fill->constantBuffers[0].get();
    const float colour[4] = {0.1f, 0.1f, 0.1f, 1.0f};
    constants->map();
    constants->setVariable("gColor", colour);
    constants->unmap();
    currentAdapter->context->drawFullScreen(fill.get(), 3);
    currentAdapter->context->unbindTargets();
    finish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  // Lights spread in front of the wall: radius 1.2, so each volume (twice the radius) spans
  // about half the picture's height and the lit disc on the wall about a fifth.
  void placeLights(int count) {
    lights.pointLights.clear();
    for (int i = 0; i < count; ++i) {
      const float x = -6.0f + 12.0f * static_cast<float>((i * 37) % 64) / 63.0f;
      const float y = -3.5f + 7.0f * static_cast<float>((i * 11) % 64) / 63.0f;
      lights.addPointLight({x, y, 11.6f, 1.0f}, {1.0f, 0.9f, 0.8f, 1.0f}, 1.2f, 5.0f, true);
    }
  }

  GBuffer gBuffer;
  std::unique_ptr<GpuResource> depth;
  std::unique_ptr<GpuResource> lit;
  std::unique_ptr<Shader> fill;
  Camera camera;
  LightSet lights;
  std::unique_ptr<TextureReadback> litReadback;
};

std::unique_ptr<LightPassScene> scene;

void FullScreenPass(benchmark::State& state) {
  for (auto _ : state) state.SetIterationTime(scene->fullScreenPass());
}
BENCHMARK(FullScreenPass)->UseManualTime()->Unit(benchmark::kMillisecond);

void PointLightPass(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  scene->placeLights(count);
  double fullScreen = 0.0;
  for (int i = 0; i < 8; ++i) fullScreen += scene->fullScreenPass() / 8.0;
  double total = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    scene->bindLit();
    scene->lights.renderPointLights(currentAdapter->context.get(), scene->gBuffer, scene->depth.get(), scene->camera);
    currentAdapter->context->unbindTargets();
    scene->finish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
  }
  const double perLight = total / static_cast<double>(state.iterations()) / count;
  state.counters["perLightMs"] = perLight * 1e3;
  state.counters["perLightOverFullScreen"] = perLight / fullScreen;
}
BENCHMARK(PointLightPass)->Arg(1)->Arg(8)->Arg(64)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::unique_ptr<Screen> screen = openHeadlessScreen(kWidth, kHeight);
  kestrix::Subsystem::setGlobalLevel(0x7f);
  scene = std::make_unique<LightPassScene>();
  benchmark::RunSpecifiedBenchmarks();
  scene.reset();
  kestrix::Subsystem::setGlobalLevel(0);
  closeHeadlessScreen(std::move(screen));
  benchmark::Shutdown();
  return 0;
}
