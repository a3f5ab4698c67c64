// Parsing speed of the LWO2 reader, post-pass included, over the production's models as they
// lie under data/meshes (run from the source root).

#include "toolkit/LwoReader.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

void readModel(benchmark::State& state, const std::string& name) {
  std::ifstream in("data/meshes/" + name, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) {
    state.SkipWithError("model file missing; run from the source root after the data build");
    return;
  }
  for (auto _ : state) {
    std::unique_ptr<Mesh> mesh = readLwoData(name.c_str(), bytes.data(), bytes.size());
    benchmark::DoNotOptimize(mesh.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK_CAPTURE(readModel, statue, std::string("art_deco_body_med_vertexmap.lwo"));
BENCHMARK_CAPTURE(readModel, figure, std::string("kask_separated.lwo"));
BENCHMARK_CAPTURE(readModel, gate, std::string("gate3.lwo"));

}  // namespace

BENCHMARK_MAIN();
