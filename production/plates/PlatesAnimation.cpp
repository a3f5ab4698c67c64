/*
 * Moves the closing scene forward: timeline events choose the camera shot and set off flashes, and
 * update turns that state into a camera, effect parameters and a scroll position for the renderer.
 * Shot speed, progress and figure form are process-wide, and startShot sets them together. Flash
 * and shot progress advance by the global timer's frame step.
 */
#include "production/plates/Plates.h"

#include "engine/GpuResource.h"
#include "engine/Log.h"
#include "engine/Matrix4.h"
#include "engine/RenderStateDesc.h"
#include "engine/Screen.h"
#include "engine/Timer.h"
#include "production/ScenePasses.h"
#include "production/plates/CameraCut.h"
#include "production/plates/GreetingsScroll.h"
#include "toolkit/Quaternion.h"
#include "toolkit/Sprite.h"

#include <cmath>

namespace {

constexpr float kPullBackSpeed = 0.15f;
constexpr float kFlashDecay = 5.0f;  // per second
constexpr float kFxFlash = 2.0f;
constexpr float kBurstFlash = 10.0f;
constexpr float kPlateTumble = 0.2f;  // radians per second added to each angle
constexpr float kPlateLift = 1.0f;    // upward acceleration
constexpr CameraCut kOpeningShot{0, 0.1f, 0.0f, false};
constexpr CameraCut kPullBack{Plates::kPullBackShot, kPullBackSpeed, 0.0f, false};

static_assert(KeyR == 48, "the reload key");

float frameStep() {
  return static_cast<float>(globalTimer.delta);
}

}  // namespace

void Plates::update() {
  // The particles are updated before the shot moves, so they see the camera of the previous frame.
  plateParticles.update(camera);
  dustParticles.update(camera);
  updateCameraShot();

  const float dt = frameStep();
  flash -= kFlashDecay * dt;
  if (flash < 0.0f) flash = 0.0f;
  // The fractional part of the flash drives the desync, which therefore sweeps from 0 to 1 once
  // per unit of flash: 1.75 wraps to 0.75 and gives 0.25. A flash of 2 lasts 0.4 s and makes two
  // sweeps.
  double wrapped = flash;
  while (wrapped < 0.0) wrapped += 1.0;
  while (wrapped > 1.0) wrapped -= 1.0;
  vhsParams[1] = static_cast<float>(1.0 - wrapped);
  vhsParams[0] = flash > 0.0f ? 1.0f : 0.0f;

  if (greetingsSprite)
    greetingsSprite->y =
        scrolledGreetingsY(greetingsSprite->y, greetingsSprite->image->desc.height, screen->settings.height, dt);
}

void Plates::updateCameraShot() {
  // Set again every frame, so the pull-back keeps its speed whatever else wrote the shared value.
  // From 0 it takes about 6.7 s.
  if (shotIndex == kPullBackShot) platesCameraSpeed = kPullBackSpeed;
  platesShotProgress += frameStep() * platesCameraSpeed;
  // A finished shot holds its end position until the next cut.
  if (platesShotProgress >= 1.0f) platesShotProgress = 1.0f;
  KX_CHECK(shotIndex >= 0 && static_cast<std::size_t>(shotIndex) < shots.size(), "camera shot out of range");
  const CameraShot& shot = shots[static_cast<std::size_t>(shotIndex)];
  camera.lookAt(shot.eyeAt(platesShotProgress), shot.targetAt(platesShotProgress), {0.0f, 1.0f, 0.0f, 0.0f});
}

void Plates::animatePlateParticle(void*, Particle* particle) {
  // The position itself serves as the starting angles, so plates in different places are turned
  // differently without storing anything per plate. The rising height adds to the turn about x.
  const float turn = kPlateTumble * static_cast<float>(globalTimer.total);
  const float ax = particle->position.x + turn;
  const float ay = particle->position.y + turn;
  const float az = particle->position.z + turn;
  particle->orientation =
      quaternionFromRotation(Matrix4::rotationX(ay) * Matrix4::rotationY(az) * Matrix4::rotationZ(ax));
  particle->velocity.y += kPlateLift * frameStep();
}

void Plates::animateDustParticle(void*, Particle* particle) {
  // Opacity is a triangle over the life: 0 at birth, 1 at 5 s left, 0.5 at 2.5 s left, 0 at the
  // end. It relies on dust starting with a life of kDustLife; a longer one would give a negative
  // opacity.
  const double age = 1.0 - static_cast<double>(particle->life) / kDustLife;
  particle->color.w = static_cast<float>(1.0 - std::abs(age * 2.0 - 1.0));
}

void Plates::startShot(const CameraCut& cut) {
  shotIndex = cut.shotIndex;
  platesCameraSpeed = cut.speed;
  platesShotProgress = cut.progress;
  platesMode = cut.platesMode;
}

void Plates::onEvent(const TimelineEvent& event) {
  if (event.name == "kamera!") {
    // Counted even when nothing is cut, because the table is keyed by the count: the second event
    // changes nothing, the third starts shot 2 at progress 0.2.
    ++cameraCutCount;
    if (const CameraCut* cut = cameraCutFor(cameraCutCount)) startShot(*cut);
  } else if (event.name == "FX") {
    flash = kFxFlash;
  }
}

void Plates::onEventBegin(const TimelineEvent& event) {
  if (event.name == "Gostek") {
    startShot(kOpeningShot);
  } else if (event.name == "Fade Out 2") {
    startShot(kPullBack);
  }
}

void Plates::onEventProgress(const TimelineEvent& event, float progress) {
  if (event.name == "Distortions") {
    grainParams[1] = progress;
  } else if (event.name == "Distortions2") {
    // The exact comparison works because update clamps the flash to 0. Without it the flash would
    // be held at 10 for the whole event instead of running down over 2 s.
    if (flash == 0.0f) flash = kBurstFlash;
  }
}

void Plates::onKey(const KeyEvent& event) {
  if (event.key == KeyR && event.pressed == 1) reloadNormalOffsetProgram();
  freeCamera.onKey(event);
}

void Plates::onMouse(const MouseEvent& event) {
  freeCamera.onMouse(event, screen->settings);
}

void Plates::reloadNormalOffsetProgram() {
  reloadSceneProgram(adapter, kNormalOffsetProgram, kProgramEntries, twoSidedRenderState(), normalOffsetShader);
}
