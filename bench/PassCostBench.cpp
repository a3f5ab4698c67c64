// What one full-screen pass costs on the rasterizer by what its program does, each pass cleared
// first as the post passes are: a clear alone (the floor's fill is not cleared); a fill of one
// or two half-float targets or of an 8-bit one; one or eight point loads or filtered samples
// of a half-float texture, and one point-sampled; and eight samples that no pixel needs, skipped by a branch, by a
// loop of no turns or by discarding the pixel (only the discard saves the work: the rasterizer
// runs both ways of a branch and every loop at least once), against two samples in a loop of
// two turns and unrolled. Run from the source root (the wait's program loads from
// data/binShaders).

#include "bench/support/BenchScreen.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/RenderTargetSet.h"
#include "engine/Shader.h"
#include "engine/ShaderCompile.h"
#include "toolkit/PostEffectPass.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The source texture holds alpha 1: the loops below turn twice, and no pixel needs the eight
// samples after a test of alpha against 100.
constexpr const char* kPrograms = R"(
Texture2D t0 : register(t0);
SamplerState s0 : register(s0);
struct V { float4 position : SV_Position; float2 uv : TEXCOORD0; };
V VS(uint id : SV_VertexID) {
  V o;
  o.uv = float2((id << 1) & 2, id & 2);
  o.position = float4(o.uv * float2(2, -2) + float2(-1, 1), 0, 1);
  return o;
}
float4 centre(V i) { return t0.Load(int3(i.position.xy, 0)); }
float4 samples(V i, int n) {
  float4 s = 0;
  [unroll] for (int k = 0; k < n; ++k) s += t0.SampleLevel(s0, i.uv + float2(k, k & 3) * 0.0015, 0);
  return s / 8;
}
float4 Fill(V i) : SV_Target { return float4(0.1, 0.2, 0.3, 1); }
struct Two { float4 a : SV_Target0; float4 b : SV_Target1; };
Two FillTwo(V i) { Two o; o.a = 0.1; o.b = 0.2; return o; }
float4 Load1(V i) : SV_Target { return centre(i); }
float4 Sample1(V i) : SV_Target { return t0.SampleLevel(s0, i.uv, 0); }
float4 Load8(V i) : SV_Target {
  float4 s = 0;
  [unroll] for (int k = 0; k < 8; ++k) s += t0.Load(int3(i.position.xy + int2(k, k & 3), 0));
  return s / 8;
}
float4 Sample8(V i) : SV_Target { return samples(i, 8); }
float4 Sample8Branched(V i) : SV_Target {
  const float4 c = centre(i);
  if (c.a < 100.0) return c;
  return samples(i, 8);
}
float4 Sample8NoTurns(V i) : SV_Target {
  const float4 c = centre(i);
  float4 s = c;
  [loop] for (int once = c.a < 100.0 ? 0 : 1; once > 0; --once) s += samples(i, 8);
  return s;
}
float4 Sample8Discarded(V i) : SV_Target {
  if (centre(i).a < 100.0) discard;
  return samples(i, 8);
}
float4 Sample2Loop(V i) : SV_Target {
  const float4 c = centre(i);
  float4 s = 0;
  [loop] for (int k = 0; k < int(c.a * 2.0); ++k) s += t0.SampleLevel(s0, i.uv + float2(k, k & 3) * 0.0015, 0);
  return s;
}
float4 Sample2Unrolled(V i) : SV_Target { return samples(i, 2) + centre(i); }
)";

enum class Targets { Half, Bytes, TwoHalf };

struct PassCase {
  const char* name;
  const char* pixelEntry;  // none: the clear alone
  Targets targets;
  SamplerCode sampler = kSamplerBilinearClamp;
};

const PassCase kCases[] = {
    {"Clear", nullptr, Targets::Half},
    {"Fill/Cleared", "Fill", Targets::Half},
    {"Fill/Rgba8", "Fill", Targets::Bytes},
    {"Fill/TwoTargets", "FillTwo", Targets::TwoHalf},
    {"Load1", "Load1", Targets::Half},
    {"Sample1", "Sample1", Targets::Half},
    {"Sample1/Point", "Sample1", Targets::Half, kSamplerPointClamp},
    {"Load8", "Load8", Targets::Half},
    {"Sample8", "Sample8", Targets::Half},
    {"Sample8/BranchedAround", "Sample8Branched", Targets::Half},
    {"Sample8/LoopOfNoTurns", "Sample8NoTurns", Targets::Half},
    {"Sample8/Discarded", "Sample8Discarded", Targets::Half},
    {"Sample2/LoopOfTwoTurns", "Sample2Loop", Targets::Half},
    {"Sample2/Unrolled", "Sample2Unrolled", Targets::Half},
};

std::unique_ptr<Shader> program(Adapter* adapter, const char* pixelEntry) {
  auto shader = std::make_unique<Shader>(adapter);
  for (auto [stage, profile, entry] : {std::tuple{ShaderStageKind::Vertex, "vs_5_0", "VS"},
                                        std::tuple{ShaderStageKind::Pixel, "ps_5_0", pixelEntry}}) {
    std::unique_ptr<ShaderBlob> blob(compileShader(stage, profile, kPrograms, entry));
    shader->addStage(*blob);
  }
  return shader;
}

class PassScene {
public:
  explicit PassScene(BenchScreen& screen)
      : screen_(screen),
        half_(screen.target(kFormatRGBA16F)),
        secondHalf_(screen.target(kFormatRGBA16F)),
        bytes_(screen.target(kFormatRGBA8)),
        source_(screen.target(kFormatRGBA16F)) {
    screen.context()->bindTargets(RenderTargetSet(kClearColor, 0x000000FF, source_.get(), nullptr, 0));
    screen.context()->unbindTargets();
    for (const PassCase& c : kCases)
      if (c.pixelEntry && !programs_.contains(c.pixelEntry))
        programs_[c.pixelEntry] = program(screen.adapter(), c.pixelEntry);
  }

  double run(const PassCase& c) {
    GpuResource* target = c.targets == Targets::Bytes ? bytes_.get() : half_.get();
    if (c.pixelEntry) setPostTexture(programs_.at(c.pixelEntry).get(), 0, source_.get(), c.sampler);
    return screen_.timed([&] {
      RenderTargetSet targets(kClearColor, 0, target, nullptr, 0);
      if (c.targets == Targets::TwoHalf) targets.color[1] = secondHalf_.get();
      screen_.context()->bindTargets(targets);
      if (c.pixelEntry) screen_.context()->drawFullScreen(programs_.at(c.pixelEntry).get(), 3);
      screen_.context()->unbindTargets();
      return target;
    });
  }

private:
  BenchScreen& screen_;
  std::unique_ptr<GpuResource> half_;
  std::unique_ptr<GpuResource> secondHalf_;
  std::unique_ptr<GpuResource> bytes_;
  std::unique_ptr<GpuResource> source_;
  std::map<std::string, std::unique_ptr<Shader>> programs_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<SizedBench<PassScene>> benches;
  for (const PassCase& c : kCases) benches.push_back({c.name, [&c](PassScene& scene) { return scene.run(c); }});
  return runSizedBenches(argc, argv, benches);
}
