// CPU cost per frame of the particle system's update (4,000 slots, depth-sorted) and of
// binning the particle cloud into its grid.

#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/Timer.h"
#include "toolkit/ParticleGrid.h"
#include "toolkit/ParticleSystem.h"

#include <benchmark/benchmark.h>

namespace {

// Stands in for the GPU upload, which is measured with the device layer.
struct NullRenderer : ParticleRenderer {
  void init(Adapter*, std::int32_t) override {}
  void update(const Particle* particles, std::int32_t count) override {
    benchmark::DoNotOptimize(particles);
    benchmark::DoNotOptimize(count);
  }
  void draw(Context*, const Camera&, std::int32_t) override {}
};

void prepare(ParticleSystem& system, std::int32_t maxCount, float rate, float life) {
  auto emitter = std::make_unique<SphereEmitter>();
  emitter->innerRadius = 0.8f;
  emitter->outerRadius = 1.0f;
  system.spawnParams.orientation = {0, 0, 0, 1};
  system.spawnParams.rate = rate;
  system.spawnParams.speed = 0.4f;
  system.spawnParams.life = life;
  system.spawnParams.sizeMax = 0.2f;
  system.spawnParams.maxCount = maxCount;
  system.particles.assign(static_cast<std::size_t>(maxCount), Particle{});
  system.renderer = std::make_unique<NullRenderer>();
  system.emitter = std::move(emitter);
  system.depthSorted = true;
}

void BM_ParticleSystemUpdateSorted(benchmark::State& state) {
  ParticleSystem system;
  prepare(system, 4000, 500.0f, 7.0f);
  Camera camera;
  camera.lookAt({0, 0, -5, 0}, {0, 0, 0, 0}, {0, 1, 0, 0});
  globalTimer.delta = 1.0 / 60.0;
  for (int frame = 0; frame < 600; ++frame) system.update(camera);  // steady state: emitting and expiring
  for (auto _ : state) system.update(camera);
  state.counters["live"] = system.liveCount;
}
BENCHMARK(BM_ParticleSystemUpdateSorted)->Unit(benchmark::kMicrosecond);

void BM_ParticleGridInsertCloud(benchmark::State& state) {
  // The metaball cloud: 4,000 particles in a shell of radius 10 to 60 over the 4 x 4 x 4 grid.
  ParticleSystem cloud;
  prepare(cloud, 4000, 0.0f, 1.0f);
  auto* shell = static_cast<SphereEmitter*>(cloud.emitter.get());
  shell->innerRadius = 10.0f;
  shell->outerRadius = 60.0f;
  seedRandom(1);
  cloud.spawnAll();
  ParticleGrid grid;
  const Vector4 origin{-20, -20, -20, 0};
  grid.init(4, 4, 4, 10.0f, &origin);
  for (auto _ : state) {
    grid.insert(cloud.particles.data(), cloud.liveCount);
    benchmark::DoNotOptimize(grid.touchedCount);
  }
}
BENCHMARK(BM_ParticleGridInsertCloud)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
