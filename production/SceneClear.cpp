/*
 * Clears a scene's back buffer and depth buffer by binding them with both clear flags and
 * unbinding them, with no draw between.
 */
#include "production/SceneClear.h"

#include "engine/Context.h"
#include "engine/RenderTargetSet.h"
#include "engine/Screen.h"
#include "production/Scene.h"

void clearSceneFrame(const Scene& scene, std::uint32_t packedColor) {
  scene.context->bindTargets(RenderTargetSet(kClearColor | kClearDepthStencil, packedColor,
                                             scene.screen->backBuffer.get(), scene.screen->depthBuffer.get(), 0));
  scene.context->unbindTargets();
}
