// The whole start-up as Demo::init runs it, with every real scene: the shared random generator
// goes through the draws each step is known to make, in the order of the steps, and no other.

#include "production/Demo.h"

#include "engine/Random.h"
#include "platform/BassTestSeam.h"
#include "production/Scene.h"
#include "tests/production/ProductionScreen.h"
#include "toolkit/MeshCache.h"
#include "toolkit/MeshLayer.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The generator of the demo, worked independently of engine/Random.
std::uint32_t advance(std::uint32_t state, std::uint64_t draws) {
  for (std::uint64_t i = 0; i < draws; ++i) state = state * 214013u + 2531011u;
  return state;
}

constexpr std::uint32_t kProcessStartState = 1;
constexpr std::uint64_t kAmbientOcclusionDraws = 78;
constexpr std::uint64_t kCosmicGateDraws = 15;
constexpr std::uint32_t kCrystalSeed = 11311;
constexpr std::uint64_t kCrystalDraws = 99925 + 2104;
constexpr std::uint64_t kMetaballsDraws = 12000 + 24000;

// A production scene whose init is watched: the generator's state before and after it.
class WatchedScene : public Scene {
public:
  explicit WatchedScene(std::unique_ptr<Scene> scene)
      : Scene(scene->screen, scene->adapter, scene->context), scene(std::move(scene)) {}

  void init() override {
    before = randomState();
    scene->init();
    after = randomState();
  }
  void update() override { scene->update(); }
  void render(const GBuffer& gBuffer) override { scene->render(gBuffer); }
  void release() override { scene->release(); }

  std::unique_ptr<Scene> scene;
  std::uint32_t before = 0;
  std::uint32_t after = 0;
};

std::vector<WatchedScene*> watched;

std::vector<std::unique_ptr<Scene>> watchedProductionScenes(Screen* screen, Adapter* adapter, Context* context) {
  std::vector<std::unique_ptr<Scene>> scenes = makeProductionScenes(screen, adapter, context);
  watched.clear();
  for (std::unique_ptr<Scene>& scene : scenes) {
    auto wrapper = std::make_unique<WatchedScene>(std::move(scene));
    watched.push_back(wrapper.get());
    scene = std::move(wrapper);
  }
  return scenes;
}

class DemoStartup : public ProductionScreenTest {};

TEST_F(DemoStartup, EveryStepDrawsItsCountFromTheSharedGeneratorInOrder) {
  bassTestPinPosition(0, 0.0);
  seedRandom(kProcessStartState);
  Demo demo;
  demo.sceneMaker = watchedProductionScenes;
  demo.init();
  ASSERT_EQ(watched.size(), static_cast<std::size_t>(SceneCount));
  const std::uint64_t plateQuads = loadMesh("art_deco_body_med_quads.lwo")->layers.at(0)->polygons.size();
  ASSERT_GT(plateQuads, 0u);

  // The post stack's ambient occlusion, then the scene inits in index order.
  EXPECT_EQ(watched[SceneCosmicGate]->before, advance(kProcessStartState, kAmbientOcclusionDraws));
  EXPECT_EQ(watched[SceneCosmicGate]->after, advance(watched[SceneCosmicGate]->before, kCosmicGateDraws));
  EXPECT_EQ(watched[SceneCrystals]->before, watched[SceneCosmicGate]->after);
  EXPECT_EQ(watched[SceneCrystals]->after, advance(kCrystalSeed, kCrystalDraws)) << "reseeded, whatever came before";
  EXPECT_EQ(watched[SceneMetaballs]->after, advance(watched[SceneCrystals]->after, kMetaballsDraws));
  EXPECT_EQ(watched[SceneJalousies]->after, watched[SceneMetaballs]->after) << "no draws";
  EXPECT_EQ(watched[ScenePlates]->after, advance(watched[ScenePlates]->before, plateQuads)) << "one per quad";
  EXPECT_EQ(watched[ScenePlates]->before, watched[SceneJalousies]->after);
  EXPECT_EQ(randomState(), watched[ScenePlates]->after) << "the music start draws nothing";

  demo.shutdown();
  bassTestUnpinPosition(0);
}

}  // namespace
