/*
 * Advances the tunnel once per frame and reacts to timeline events. The events choose preset,
 * mirror mode, speed and fade; update combines preset and speed with the timers into ring
 * matrices, light positions, VHS values and, under the scripted preset, the camera. Only a ring's
 * z is carried from frame to frame, inside its matrix, while the rest is computed afresh. The
 * rings, lights and preset list must therefore exist before the first update or event.
 */
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Timer.h"
#include "production/cosmicgate/CosmicGate.h"

#include <cmath>

namespace {

// At a rate of 4 the flash lasts a quarter of a second, until 11.000694, just before the scripted
// path starts at 11.006946.
constexpr double kFlashStart = 10.750694;
constexpr float kFlashRate = 4.0f;
constexpr double kPrequelStart = 11.006946;
constexpr float kPrequelLength = 20.5f;

constexpr float kTunnelLength = 512.0f;
constexpr float kDriftRadius = 0.5f;
constexpr float kDriftPhasePerRing = 0.2f;
constexpr float kTwistPerRing = 0.09817477f;  // pi / 32
constexpr float kWobble = 0.9f;
constexpr double kWobblePhasePerRing = 1.57;
constexpr float kSpeedUp = 50.0f;
// Sine and cosine of pi/2 in single precision.
constexpr float kUprightSin = 1.0f;
constexpr float kUprightCos = -4.371139e-8f;

constexpr Vector4 kScriptEyeStart{2.64711f, 0.881381f, 255.907f, 0.0f};
constexpr Vector4 kScriptEyeTravel{-3.70549f, -1.457799f, 3.378006f, 0.0f};
constexpr Vector4 kScriptTargetStart{2.24128f, 0.609698f, 256.779f, 0.0f};
constexpr Vector4 kScriptTargetTravel{-3.25976f, -1.1676481f, 3.505005f, 0.0f};
constexpr Vector4 kUp{0.0f, 1.0f, 0.0f, 0.0f};

constexpr std::uint32_t kKaleidoscopeModes = 3;
constexpr float kBaseSpeed = 16.0f;
constexpr float kSpeedRise = 48.0f;
constexpr float kRiseRate = 8.0f;

// The ring's upright turn, then the turn by angle about z, then the translation.
Matrix4 ringMatrix(float angle, float x, float y, float z) {
  const float sa = std::sin(angle), ca = std::cos(angle);
  return Matrix4::fromRows({ca, sa, 0.0f, 0.0f}, {-kUprightCos * sa, kUprightCos * ca, kUprightSin, 0.0f},
                           {kUprightSin * sa, -kUprightSin * ca, kUprightCos, 0.0f}, {x, y, z, 1.0f});
}

}  // namespace

void CosmicGate::applyPreset(std::int32_t index) {
  KX_CHECK(index >= 0 && static_cast<std::size_t>(index) < presets.size(), "camera preset beyond the list");
  presetIndex = index;
  const CameraPreset& preset = presets[static_cast<std::size_t>(index)];
  camera.lookAt(preset.eye, preset.target, kUp);
}

void CosmicGate::update() {
  const float sceneTime = static_cast<float>(sceneTimer.total);
  const float globalTime = static_cast<float>(globalTimer.total);
  const float dt = static_cast<float>(globalTimer.delta);
  const bool scripted = presetIndex == kScriptedPreset;

  const float ramp = std::fmin(std::fmax((sceneTime - static_cast<float>(kFlashStart)) * kFlashRate, 0.0f), 1.0f);
  vhsStrength = 0.0f;
  vhsDesync = 0.0f;
  if (ramp > 0.0f && ramp < 1.0f) {
    vhsStrength = 1.0f;
    // Falls from 1 to 0 twice during the flash: a ramp of 0.25 gives -0.5, wrapped to 0.5, and a
    // ramp of 0.75 gives -1.5, also wrapped to 0.5.
    float desync = -2.0f * ramp;
    while (desync < 0.0f) desync += 1.0f;
    while (desync > 1.0f) desync -= 1.0f;
    vhsDesync = desync;
  }

  // Not clamped: negative before the start time, 0.5 at 21.256946 and above 1 after 31.506946. It
  // is used only under the scripted preset.
  const float path = (sceneTime - static_cast<float>(kPrequelStart)) / kPrequelLength;
  float speed = tunnelSpeed;
  // The boost swings between 0 and 50 x path, so halfway along the path it adds up to 25 units per
  // second.
  if (scripted) speed += (0.5f * std::sin(globalTime) + 0.5f) * kSpeedUp * path;
  const float step = speed * dt;

  for (int i = 0; i < kRingCount; ++i) {
    const float ring = static_cast<float>(i);
    // The wrap length equals 64 rings at spacing 8, so a wrapped ring lands one spacing behind its
    // neighbour: 508 moved by 8 becomes 516, then 4.
    const float z = std::fmod(ringWorld[i].m[3][2] + step, kTunnelLength);
    const float x = kDriftRadius * std::sin(kDriftPhasePerRing * ring + globalTime);
    const float y = kDriftRadius * std::cos(kDriftPhasePerRing * ring + globalTime);
    // Over 64 rings the twist adds up to a full turn, so it also matches where the tunnel wraps.
    float angle = ring * kTwistPerRing;
    if (scripted)
      angle = static_cast<float>(angle + static_cast<double>(kWobble) * path *
                                             std::sin(kWobblePhasePerRing * i + static_cast<double>(globalTime)));
    ringWorld[i] = ringMatrix(angle, x, y, z);
    lights.pointLights[static_cast<std::size_t>(i)]->position = {x, y, z, 0.0f};
  }

  if (scripted)
    camera.lookAt(kScriptEyeStart + kScriptEyeTravel * path, kScriptTargetStart + kScriptTargetTravel * path, kUp);
  // Runs after the camera has moved, so the particles are given this frame's view.
  particles.update(camera);
}

void CosmicGate::onEvent(const TimelineEvent& event) {
  // Cycles 0, 1, 2, 0. The mode advances under any preset, but render mirrors only under the
  // scripted one.
  if (event.name == "FX") kaleidoscopeMode = (kaleidoscopeMode + 1) % kKaleidoscopeModes;
}

void CosmicGate::onEventBegin(const TimelineEvent& event) {
  if (event.name == "Helm + Tunel") applyPreset(kTunnelPreset);
  if (event.name == "Transition Out") applyPreset(kClosePreset);
  if (event.name == "Prequel") applyPreset(kScriptedPreset);
}

void CosmicGate::onEventProgress(const TimelineEvent& event, float progress) {
  if (event.name == "Transition In") {
    // The rise is complete after an eighth of the event: progress 1/16 gives 16 + 48 x 0.5 = 40,
    // and from 1/8 on the speed stays at 64.
    const float rise = kRiseRate * progress;
    // A progress that is not a number counts as the full rise.
    tunnelSpeed = kBaseSpeed + kSpeedRise * (rise < 1.0f ? rise : 1.0f);
  }
  // The last value remains after the event; only init sets the fade back to 1.
  if (event.name == "Transition Out") fade = static_cast<float>(1.0 - static_cast<double>(progress));
}

void CosmicGate::onMouse(const MouseEvent& event) {
  freeCamera.onMouse(event, screen->settings);
}

void CosmicGate::onKey(const KeyEvent& event) {
  if (event.key == KeyX && event.pressed == 1) {
    // The counter is separate from presetIndex, so a press continues from the last key choice, not
    // from a preset set by an event. The list must not be empty, or the modulo divides by zero.
    presetKeyCounter = (presetKeyCounter + 1) % static_cast<std::int32_t>(presets.size());
    applyPreset(presetKeyCounter);
  }
  freeCamera.onKey(event);
}
