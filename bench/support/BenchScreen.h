#pragma once
// A headless screen of one bench size for the rendering benches: the camera the test scene is
// seen through (at the origin, looking along +z), full-size targets, timing up to the end of
// the drawing; and the run of a bench's benchmarks at 640 x 360, then at 1280 x 720, each
// size's screen and scene made when its first benchmark runs, after the floor of every
// figure: the wait alone and the bare full-screen pass.

#include "bench/BareFullScreenPass.h"
#include "engine/Camera.h"
#include "engine/Format.h"
#include "platform/HeapPolicy.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class Adapter;
class Context;
class GpuResource;
class Screen;

namespace postchain {
class GpuWait;
class TestSceneTextures;
}  // namespace postchain

class BenchScreen {
public:
  BenchScreen(int width, int height);
  ~BenchScreen();
  BenchScreen(const BenchScreen&) = delete;
  BenchScreen& operator=(const BenchScreen&) = delete;

  Adapter* adapter() const;
  Context* context() const;
  Screen& screen() const { return *screen_; }
  const Camera& camera() const { return camera_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // A full-size render target that shaders can read.
  std::unique_ptr<GpuResource> target(FormatCode format) const;

  // The post-chain preview's test scene as the camera sees it, on the GPU.
  std::unique_ptr<postchain::TestSceneTextures> testScene() const;

  // Seconds from the call until the drawing into the target that draw returns has finished.
  double timed(const std::function<GpuResource*()>& draw);
  void wait(GpuResource* drawn);

  // The floor: the wait alone, and a bare full-screen fill of a half-float target.
  double waitAlone();
  double fill();

private:
  int width_;
  int height_;
  std::unique_ptr<Screen> screen_;
  Camera camera_;
  std::unique_ptr<postchain::GpuWait> wait_;
  std::unique_ptr<BareFullScreenPass> fill_;
};

struct BenchSize {
  int width;
  int height;
};

inline constexpr BenchSize kBenchSizes[] = {{640, 360}, {1280, 720}};

// Registers name/<width>x<height>: a benchmark whose iterations take the seconds iteration
// returns (the minimum of repetitions reported too), with the CPU time of all the process's
// threads, the rasterizer's included, as the counter workMs: on a busy machine the steadier
// figure of how much there is to draw.
void registerTimed(const std::string& name, BenchSize size, std::function<double()> iteration);

template <class Scene>
struct SizedBench {
  std::string name;
  std::function<double(Scene&)> iteration;
};

// The main of a sized bench: runs the floor and the benches at each size on a Scene made from
// that size's BenchScreen.
template <class Scene>
int runSizedBenches(int argc, char** argv, const std::vector<SizedBench<Scene>>& benches) {
  setHeapPolicy();
  benchmark::Initialize(&argc, argv);
  std::unique_ptr<Scene> scene;
  std::unique_ptr<BenchScreen> screen;
  const auto sceneAt = [&](BenchSize size) -> Scene& {
    if (!screen || screen->width() != size.width || screen->height() != size.height) {
      scene.reset();
      screen.reset();
      screen = std::make_unique<BenchScreen>(size.width, size.height);
      scene = std::make_unique<Scene>(*screen);
    }
    return *scene;
  };
  for (const BenchSize size : kBenchSizes) {
    registerTimed("Floor/Wait", size, [&, size] {
      sceneAt(size);
      return screen->waitAlone();
    });
    registerTimed("Floor/FullScreenFill", size, [&, size] {
      sceneAt(size);
      return screen->fill();
    });
    for (const SizedBench<Scene>& bench : benches)
      registerTimed(bench.name, size, [&, size] { return bench.iteration(sceneAt(size)); });
  }
  benchmark::RunSpecifiedBenchmarks();
  scene.reset();
  screen.reset();
  benchmark::Shutdown();
  return 0;
}
