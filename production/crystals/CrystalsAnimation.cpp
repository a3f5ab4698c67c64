/*
 * Derives the moving parts of the scene from its time: crystal records, camera path, swarm centre
 * and lights. The crystals come from a fixed seed, so time changes their scale but never their
 * place. The update sets the path parameter on both controllers before anything asks them for a
 * position, and init must have created the controllers, the swarm transform and the lights.
 */
#include "production/crystals/Crystals.h"

#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Timer.h"
#include "production/crystals/CrystalInstance.h"
#include "production/crystals/RippleSurface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kPi = 3.1415927f;

constexpr std::uint32_t kCrystalFieldSeed = 11311;
constexpr int kUnitDrawRange = 1000;
constexpr int kTintDrawRange = 2000;
constexpr int kLargestGroup = 2;
// Most crystals have a size exponent far below one; those close to one grow large.
constexpr float kSizeExponent = 20.0f;

// One over the scene's duration: the path is flown once over the scene.
constexpr float kPathRate = 0.021602776f;
// Holds the parameter just short of 1; it is reached after about 46.2 seconds, and the camera path
// then stays there.
constexpr float kPathEnd = 0.999f;
// The swarm circles the obelisk, rises with it, then flies ahead of the camera.
constexpr float kSwarmRiseStart = 0.0555556f;
constexpr float kSwarmRiseEnd = 0.3888889f;
// Has to stay the difference between rise end and rise start, or the height jumps when the swarm
// leaves the obelisk.
constexpr float kSwarmRiseSpan = 0.33333334f;
constexpr float kSwarmBaseHeight = 1.0f;
constexpr float kSwarmRiseHeight = 7.0f;
constexpr float kSwarmLead = 0.75f;
const Vector4 kSwarmCircle{5.0f, 1.0f, 5.0f, 0.0f};

constexpr float kLightRate = 0.3f;
constexpr float kLightCircle = 20.0f;
constexpr float kLightHeight = 20.0f;

// A draw taken modulo 1000, over 1000.
float unitDraw() {
  return static_cast<float>(randomDraw() % kUnitDrawRange) / static_cast<float>(kUnitDrawRange);
}

CrystalInstance crystalInstance(float x, float y, float z, float pulse) {
  // The result is dropped, but the draw still uses up a place in the sequence; without it all
  // later sizes, angles and tints would change.
  randomDraw();
  const float size = std::pow(unitDraw(), kSizeExponent);
  // A draw of 0.5 gives a size near 0, so the scale pulses between 0.01 and 0.02875; a size close
  // to 1 reaches about 0.12.
  const float scale = (((size * 0.5f + 0.5f) * 0.5f * pulse + size) * 0.75f + 0.1f) * 0.1f;
  const float theta = unitDraw() * kTwoPi - kPi;
  const float c = static_cast<float>(randomDraw() % kTintDrawRange) / static_cast<float>(kTintDrawRange);
  const float cosTheta = std::cos(theta);
  const float sinTheta = std::sin(theta);
  return {{{scale * cosTheta, 0.0f, -scale * sinTheta, 0.0f},
           {0.0f, scale, 0.0f, 0.0f},
           {scale * sinTheta, 0.0f, scale * cosTheta, 0.0f},
           {x, y, z, 1.0f}},
          {c, 0.95f - 0.25f * c, 1.0f - 0.5f * c}};
}

// x from sin and z from cos of the angle, on the lights' circle.
Vector4 lightPosition(float sinAngle, float cosAngle) {
  return {kLightCircle * std::sin(sinAngle), kLightHeight, kLightCircle * std::cos(cosAngle), 0.0f};
}

}  // namespace

void Crystals::buildCrystalInstances(float time) {
  seedRandom(kCrystalFieldSeed);
  std::int32_t i = 0;
  while (i < instanceCount) {
    // At least one crystal remains here, so the modulus is 2 and the group is 0 or 1. A group of 0
    // writes nothing and leaves i unchanged, but its three draws are spent. The bound also keeps a
    // group from running past the last record.
    const int group = randomDraw() % std::min(instanceCount - i + 1, kLargestGroup);
    const float z = unitDraw() * kPatchSize - kPatchHalf;
    const float x = unitDraw() * kPatchSize - kPatchHalf;
    const float y = rippleHeight(x, z);
    if (group > 0) {
      // Takes no random draw, so the sequence is the same for every time; the crystal's number
      // serves as its phase.
      const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(i) + time);
      for (int k = 0; k < group; ++k) {
        const CrystalInstance record = crystalInstance(x, y, z, pulse);
        std::memcpy(instanceData.get() + static_cast<std::size_t>(i + k) * instanceStride, &record, sizeof record);
      }
    }
    i += group;
  }
}

void Crystals::update() {
  freeCamera.apply(camera);
  const float t = static_cast<float>(sceneTimer.total);
  const float p = std::min(kPathEnd, t * kPathRate);
  eyeController->parameter = p;
  targetController->parameter = p;
  pathAnimator.update(t);

  if (p <= kSwarmRiseStart) {
    swarmTransform->center = kSwarmCircle;
  } else if (p <= kSwarmRiseEnd) {
    // Climbs from 1 to 8; midway, at p = 0.2222222, the height is 4.5.
    const float height = kSwarmBaseHeight + (p - kSwarmRiseStart) / kSwarmRiseSpan * kSwarmRiseHeight;
    swarmTransform->center = {kSwarmCircle.x, height, kSwarmCircle.z, 0.0f};
  } else {
    // Uses the same parameter as the camera path, which keeps the swarm 0.75 in front of the
    // path's eye.
    const Vector4 eye = eyeController->position(t);
    const Vector4 target = targetController->position(t);
    swarmTransform->center = eye + normalize3(target - eye) * kSwarmLead;
  }

  const float a = t * kLightRate;
  // The x and z angles are separate, so a light need not move on a circle: the last one runs z at
  // 1.5 times the rate of x. Only the first five lights are moved, so the set must hold at least
  // that many.
  const Vector4 moving[] = {lightPosition(a + kPi, kPi - a), lightPosition(-a, a),
                            lightPosition(kPi - 2.0f * a, 2.0f * a + kPi), lightPosition(2.0f * a, 2.0f * a),
                            lightPosition(a + kPi, kPi - 1.5f * a)};
  for (std::size_t k = 0; k < std::size(moving); ++k) lights.pointLights[k]->position = moving[k];
}

void Crystals::onMouse(const MouseEvent& event) {
  const AppSettings settings = screen->settings;
  freeCamera.onMouse(event, settings);
}

void Crystals::onKey(const KeyEvent& event) {
  freeCamera.onKey(event);
}
