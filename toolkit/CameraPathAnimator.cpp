/*
 * Asks both controllers for their points at the same time value and aims the camera with +Y as up.
 */
#include "toolkit/CameraPathAnimator.h"

#include "engine/Log.h"

void CameraPathAnimator::update(float time) {
  KX_CHECK(camera != nullptr, "camera path animator without a camera");
  // With either controller unset the camera keeps its present view.
  if (!positionController || !targetController) return;
  const Vector4 target = targetController->position(time);
  const Vector4 eye = positionController->position(time);
  camera->lookAt(eye, target, Vector4{0.0f, 1.0f, 0.0f, 0.0f});
}
