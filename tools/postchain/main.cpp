// postchain <file.png> [width height [scene]]: renders a test scene through a post-processing
// chain and writes the result as a PNG. The chain is the named scene's (CosmicGate, Crystals,
// Metaballs, Jalousies or Plates), else ambient occlusion, bloom, depth of field, tone mapping,
// FXAA and grain (the stack's default parameters, but bloom on highlights only and grain half
// faded in). Runs headless from the source root, where the baked programs are.

#include "engine/Adapter.h"
#include "engine/Camera.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/Subsystem.h"
#include "platform/HeapPolicy.h"
#include "toolkit/PassSetup.h"
#include "toolkit/PostStack.h"
#include "tools/headless/HeadlessScreen.h"
#include "tools/headless/OpaqueImage.h"
#include "tools/postchain/SceneChains.h"
#include "tools/postchain/TestScene.h"
#include "tools/postchain/TestSceneTextures.h"
#include "tools/toolsupport/AtomicFile.h"
#include "tools/toolsupport/PngFile.h"
#include "tools/toolsupport/ToolError.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

void pushPreview(PostStack& stack, PostEffectType type) {
  PostEffectEntry entry;
  entry.type = type;
  setPostEffectDefaults(entry, type);
  if (type == PostEffectType::Bloom) {
    // The picture is still linear HDR here: only the highlights glow.
    entry.param1 = 0.8f;
    entry.param2 = 1.0f;
    entry.param6 = 16.0f;
  }
  if (type == PostEffectType::Grain) entry.param2 = 0.5f;
  stack.push(entry);
}

// The named scene's chain; the preview chain for none.
void pushChain(PostStack& stack, const char* scene) {
  if (!scene) {
    using enum PostEffectType;
    for (PostEffectType type : {Ssao, Bloom, DepthOfField, ToneMapping, Fxaa, Grain}) pushPreview(stack, type);
    return;
  }
  for (const postchain::SceneChain& chain : postchain::sceneChains())
    if (std::strcmp(chain.scene, scene) == 0) {
      for (const PostEffectEntry& entry : chain.entries) stack.push(entry);
      return;
    }
  datagen::toolFailure(std::string("no scene named ") + scene);
}

void renderChain(const std::string& path, int width, int height, const char* scene) {
  std::unique_ptr<Screen> screen = openHeadlessScreen(width, height);
  Adapter* adapter = screen->adapter.get();
  kestrix::Subsystem::setGlobalLevel(0x7f);
  {
    Camera camera;
    camera.lookAt({0, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0});
    camera.updateProjection(width, height);
    PostStack stack;
    stack.init(adapter, *screen, camera);

    const postchain::TestSceneTextures textures(
        adapter, postchain::castTestScene(width, height, camera.nearPlane, camera.farPlane));
    const std::unique_ptr<GpuResource> finalTarget =
        createPassTexture(adapter, width, height, kFormatRGBA8, kResourceRenderTarget);

    pushChain(stack, scene);
    stack.apply(adapter->context.get(), textures.color.get(), finalTarget.get(), textures.gBuffer,
                textures.depth.get(), camera);
    datagen::writeFileAtomically(path,
                                 datagen::encodePng(readOpaqueImage(adapter, finalTarget.get(), "the final target")));
  }
  kestrix::Subsystem::setGlobalLevel(0);
  closeHeadlessScreen(std::move(screen));
  SDL_Quit();
}

}  // namespace

int main(int argc, char** argv) {
  setHeapPolicy();
  if (argc != 2 && argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: postchain <file.png> [width height [scene]]\n");
    return 2;
  }
  const int width = argc >= 4 ? std::atoi(argv[2]) : 640;
  const int height = argc >= 4 ? std::atoi(argv[3]) : 360;
  if (width < 2 || height < 2 || width > 4096 || height > 4096) {
    std::fprintf(stderr, "postchain: width and height must lie in 2..4096\n");
    return 2;
  }
  renderChain(argv[1], width, height, argc == 5 ? argv[4] : nullptr);
  return 0;
}
