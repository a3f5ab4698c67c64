/*
 * Advances the scene by one frame, the cloud first and then the orbit and lights, and handles its
 * input.
 */
#include "production/metaballs/Metaballs.h"

#include "engine/RenderStateDesc.h"
#include "engine/Screen.h"
#include "engine/Timer.h"
#include "production/ScenePasses.h"

void Metaballs::update() {
  updateParticleCloud();
  pointBatch.points.clear();

  const float t = static_cast<float>(sceneTimer.total);
  // The cloud step above has already used the camera, so it saw the previous frame's orbit
  // position.
  camera.lookAt(orbitEye(t), {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f});
  for (int light = 0; light < kMovingLightCount; ++light)
    lights.pointLights[static_cast<std::size_t>(light)]->position = movingLightPosition(light, t);
}

void Metaballs::onKey(const KeyEvent& event) {
  // The extra step adds the current frame's delta again.
  if (event.pressed == 1 && event.key == KeyL) updateParticleCloud();
  if (event.pressed == 1 && event.key == KeyR)
    reloadSceneProgram(adapter, kSurfaceProgram, kGeometryStageEntries, twoSidedRenderState(), marchingCubesShader);
  freeCamera.onKey(event);
}

void Metaballs::onMouse(const MouseEvent& event) {
  freeCamera.onMouse(event, screen->settings);
}
