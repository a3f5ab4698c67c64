// Render-state and sampler lookups: a hash of the description plus a map search, asked for
// during rendering as well as set-up.

#include "engine/Adapter.h"
#include "engine/NameHash.h"
#include "engine/Screen.h"
#include "tools/headless/HeadlessScreen.h"

#include <benchmark/benchmark.h>

namespace {

// Kept to process exit.
Adapter* adapterForBench() {
  static Screen* screen = openHeadlessScreen(64, 64).release();
  return screen->adapter.get();
}

// Times the hash alone, the part of a lookup that comes before the map search.
void nameHashOfRenderStateDesc(benchmark::State& state) {
  const RenderStateDesc desc = defaultRenderStateDesc();
  for (auto _ : state) benchmark::DoNotOptimize(nameHash(&desc, sizeof desc));
}
BENCHMARK(nameHashOfRenderStateDesc);

void cachedRenderStateLookup(benchmark::State& state) {
  Adapter* adapter = adapterForBench();
  RenderStateDesc desc = defaultRenderStateDesc();
  desc.colorBlend[0] = kBlendAdditive;
  // Fills the cache with 32 descriptions differing in depthBias, 0 to 31. The loop leaves desc at
  // 31, already cached, so the timed call measures a hit.
  for (int i = 0; i < 32; ++i) {
    desc.depthBias = i;
    adapter->getRenderState(desc);
  }
  for (auto _ : state) benchmark::DoNotOptimize(adapter->getRenderState(desc));
}
BENCHMARK(cachedRenderStateLookup);

void cachedSamplerLookup(benchmark::State& state) {
  Adapter* adapter = adapterForBench();
  SamplerDesc desc;
  desc.code = kSamplerBilinearClamp;
  desc.minLod = -1e-37f;
  desc.maxLod = 1e37f;
  desc.maxAnisotropy = 8;
  // The first pass may create the sampler; the later ones find it cached.
  for (auto _ : state) benchmark::DoNotOptimize(adapter->getSamplerState(desc));
}
BENCHMARK(cachedSamplerLookup);

}  // namespace

BENCHMARK_MAIN();
