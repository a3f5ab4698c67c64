// The lighting every scene draws before its post chain, at 640 x 360 and 1280 x 720, on the
// post-chain preview's test scene (its G-buffer and depth): the point lights of each scene (its
// count, radii and brightness, placed about the test scene) and the image lighting with and
// without its emissive bloom (the Crystals scene draws it without), lit by the demo's sky cube.
// The floor of the same run: the wait alone and a bare full-screen fill. Every iteration waits
// for the lit target; every program has drawn once before the timings. Run from the source
// root (programs and textures load from data/); on a shared machine
// --benchmark_repetitions=5 adds the minimum of the repetitions.

#include "bench/support/BenchScreen.h"
#include "engine/Adapter.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/RenderTargetSet.h"
#include "engine/Screen.h"
#include "toolkit/ImageLighting.h"
#include "toolkit/LightSet.h"
#include "toolkit/MatrixInverse.h"
#include "toolkit/TextureCache.h"
#include "tools/postchain/TestSceneTextures.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// count lights from first on, each step further.
struct LightRow {
  int count;
  float radius;
  float brightness;
  Vector4 color;
  Vector4 first;
  Vector4 step;
};

struct SceneLights {
  const char* scene;
  std::vector<LightRow> rows;
};

const Vector4 kWhite = {1.0f, 1.0f, 1.0f, 1.0f};

// CosmicGate's lights line its tunnel 8 units apart, the eye among them; the others hang high
// above the scene.
const SceneLights kSceneLights[] = {
    {"CosmicGate", {{64, 12.0f, 100.0f, {1.0f, 0.5f, 0.25f, 1.0f}, {0.0f, 4.0f, -64.0f, 1.0f}, {0.0f, 0.0f, 8.0f, 0.0f}}}},
    {"Crystals", {{6, 100.0f, 100.0f, kWhite, {-10.0f, 20.0f, 0.0f, 1.0f}, {4.0f, 2.0f, 2.0f, 0.0f}}}},
    {"Metaballs",
     {{5, 100.0f, 100.0f, kWhite, {-8.0f, 15.0f, 2.0f, 1.0f}, {4.0f, 1.0f, 2.0f, 0.0f}},
      {1, 200.0f, 100.0f, {1.0f, 1.0f, 0.5f, 1.0f}, {0.0f, 30.0f, 6.0f, 1.0f}, {}}}},
    {"Jalousies", {{1, 200.0f, 700.0f, kWhite, {0.0f, 5.0f, 3.0f, 1.0f}, {}}}},
    {"Plates",
     {{1, 1000.0f, 500.0f, {1.0f, 0.0f, 0.0f, 1.0f}, {-20.0f, 10.0f, -5.0f, 1.0f}, {}},
      {1, 500.0f, 100.0f, {0.0f, 0.0f, 1.0f, 1.0f}, {20.0f, 10.0f, -5.0f, 1.0f}, {}}}},
};

class LightingScene {
public:
  explicit LightingScene(BenchScreen& screen)
      : screen_(screen),
        textures_(screen.testScene()),
        lit_(screen.target(kFormatRGBA16F)),
        environment_(loadTexture(screen.adapter(), "blue1024_nohdr.dds")) {
    lights_.adapter = screen.adapter();
    lights_.initPointLights();
    imageLighting_.init(screen.context(), screen.adapter(), &screen.screen());
    // The driver finishes each program at its first draw: keep that out of the timings.
    for (const SceneLights& scene : kSceneLights) pointLights(scene);
    for (bool bloom : {true, false}) imageLighting(bloom);
  }

  ~LightingScene() { textureCache.clear(); }

  double pointLights(const SceneLights& scene) {
    lights_.pointLights.clear();
    for (const LightRow& row : scene.rows)
      for (int i = 0; i < row.count; ++i)
        lights_.addPointLight(row.first + row.step * static_cast<float>(i), row.color, row.radius, row.brightness,
                              true);
    return screen_.timed([&] {
      Context* context = screen_.context();
      bindLit();
      lights_.renderPointLights(context, textures_->gBuffer, textures_->depth.get(), screen_.camera());
      context->unbindTargets();
      return lit_.get();
    });
  }

  double imageLighting(bool bloom) {
    imageLighting_.bloomEnabled = bloom;
    Matrix4 viewProjection;
    screen_.camera().viewProjection(viewProjection);
    const Matrix4 inverseViewProjection = inverse(viewProjection);
    return screen_.timed([&] {
      imageLighting_.render(screen_.context(), textures_->depth.get(), lit_.get(), environment_,
                            inverseViewProjection, screen_.camera().basis(), screen_.camera().eye, textures_->gBuffer);
      return lit_.get();
    });
  }

private:
  void bindLit() { screen_.context()->bindTargets(RenderTargetSet(0, 0, lit_.get(), nullptr, 0)); }

  BenchScreen& screen_;
  std::unique_ptr<postchain::TestSceneTextures> textures_;
  std::unique_ptr<GpuResource> lit_;
  GpuResource* environment_;
  LightSet lights_;
  ImageLighting imageLighting_;
};

std::vector<SizedBench<LightingScene>> lightingBenches() {
  std::vector<SizedBench<LightingScene>> benches;
  for (const SceneLights& scene : kSceneLights)
    benches.push_back({std::string("PointLights/") + scene.scene,
                       [&scene](LightingScene& lighting) { return lighting.pointLights(scene); }});
  benches.push_back({"ImageLighting/Bloom", [](LightingScene& lighting) { return lighting.imageLighting(true); }});
  benches.push_back({"ImageLighting/NoBloom", [](LightingScene& lighting) { return lighting.imageLighting(false); }});
  return benches;
}

}  // namespace

int main(int argc, char** argv) { return runSizedBenches(argc, argv, lightingBenches()); }
