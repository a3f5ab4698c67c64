// The post chains of the five scenes at 640 x 360 and 1280 x 720: each chain whole, and each of
// its entries alone on the input the entries before it give it, from the post-chain preview's
// test scene (a lit HDR picture with its G-buffer and depth) into an 8-bit final target. The
// floor of the same run: the wait alone and a bare full-screen fill. Every iteration waits for
// its last target; every program has drawn once before the timings. Run from the source root
// (the programs load from data/binShaders); on a shared machine --benchmark_repetitions=5 adds
// the minimum of the repetitions.

#include "bench/support/BenchScreen.h"
#include "engine/Adapter.h"
#include "engine/Camera.h"
#include "engine/GpuResource.h"
#include "toolkit/PostStack.h"
#include "tools/postchain/SceneChains.h"
#include "tools/postchain/TestSceneTextures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using postchain::SceneChain;

class PostChainScene {
public:
  explicit PostChainScene(BenchScreen& screen)
      : screen_(screen),
        textures_(screen.testScene()),
        finalTarget_(screen.target(kFormatRGBA8)),
        entryInput_(screen.target(kFormatRGBA16F)),
        entryOutput_(screen.target(kFormatRGBA16F)) {
    stack_.init(screen.adapter(), screen.screen(), screen.camera());
    // The driver finishes each program at its first draw: keep that out of the timings.
    for (const SceneChain& chain : postchain::sceneChains()) runChain(chain);
  }

  double runChain(const SceneChain& chain) {
    return screen_.timed([&] {
      for (const PostEffectEntry& entry : chain.entries) stack_.push(entry);
      apply(textures_->color.get(), finalTarget_.get());
      return finalTarget_.get();
    });
  }

  // Entry index of the chain alone, from what the entries before it made (the feedback entry
  // reads the chain's source whatever came before it). Those entries run once, untimed, when
  // another entry ran last.
  double runEntry(const SceneChain& chain, std::size_t index) {
    GpuResource* input = textures_->color.get();
    if (index > 0 && chain.entries[index].type != PostEffectType::Feedback) {
      if (prepared_ != &chain.entries[index]) {
        for (std::size_t i = 0; i < index; ++i) stack_.push(chain.entries[i]);
        apply(input, entryInput_.get());
        screen_.wait(entryInput_.get());
        prepared_ = &chain.entries[index];
      }
      input = entryInput_.get();
    }
    GpuResource* output = index + 1 == chain.entries.size() ? finalTarget_.get() : entryOutput_.get();
    return screen_.timed([&] {
      stack_.push(chain.entries[index]);
      apply(input, output);
      return output;
    });
  }

private:
  void apply(GpuResource* source, GpuResource* target) {
    stack_.apply(screen_.context(), source, target, textures_->gBuffer, textures_->depth.get(),
                 screen_.camera());
  }

  BenchScreen& screen_;
  PostStack stack_;
  std::unique_ptr<postchain::TestSceneTextures> textures_;
  std::unique_ptr<GpuResource> finalTarget_;
  std::unique_ptr<GpuResource> entryInput_;
  std::unique_ptr<GpuResource> entryOutput_;
  const PostEffectEntry* prepared_ = nullptr;  // the entry whose input entryInput_ holds
};

std::vector<SizedBench<PostChainScene>> chainBenches() {
  std::vector<SizedBench<PostChainScene>> benches;
  for (const SceneChain& chain : postchain::sceneChains()) {
    benches.push_back(
        {std::string("Chain/") + chain.scene, [&chain](PostChainScene& scene) { return scene.runChain(chain); }});
    for (std::size_t i = 0; i < chain.entries.size(); ++i)
      benches.push_back({std::string("Entry/") + chain.scene + "/" + std::to_string(i) + "-" +
                             postchain::effectName(chain.entries[i].type),
                         [&chain, i](PostChainScene& scene) { return scene.runEntry(chain, i); }});
  }
  return benches;
}

}  // namespace

int main(int argc, char** argv) { return runSizedBenches(argc, argv, chainBenches()); }
