/*
 * The clear happens as part of binding the targets with both clear flags, so unbinding straight
 * afterwards leaves a cleared frame without any draw.
 */
#include "production/SceneClear.h"

#include "engine/Context.h"
#include "engine/RenderTargetSet.h"
#include "engine/Screen.h"
#include "production/Scene.h"

void clearSceneFrame(const Scene& scene, std::uint32_t packedColor) {
  scene.context->bindTargets(RenderTargetSet(kClearColor | kClearDepthStencil, packedColor, scene.screen->backBuffer,
                                             scene.screen->depthBuffer, 0));
  scene.context->unbindTargets();
}
