/*
 * Moves the scene forward in time: events set the lamp and the camera, and update lets the lamp
 * settle, rebuilds the rings and advances the particles. Lamp brightness, light colour and the
 * event counts are shared variables that live outside the class, which is how the static particle
 * callback can read the colour.
 */
#include "production/jalousies/Jalousies.h"

#include "engine/Geometry.h"
#include "engine/Screen.h"
#include "engine/Timer.h"
#include "production/jalousies/JalousiesLamp.h"
#include "toolkit/DynamicBufferWrite.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The lamp relaxes toward its rest values at this rate per second.
constexpr float kRelaxRate = 2.0f;
constexpr float kRestBrightness = 700.0f;
const Vector4 kRestColour{0.6f, 0.6f, 0.3f, 1.0f};

const Vector4 kFlashColour{1.0f, 1.0f, 0.8f, 1.0f};
constexpr float kFlashBrightness = 2000.0f;

// Scene time from which the picture breaks up, and how fast its desync falls through [0, 1).
constexpr float kVhsStart = 20.70008f;
constexpr float kVhsDesyncRate = 5.0f;

constexpr float kRingStep = 0.05235988f;   // pi / 60
constexpr float kPointStep = 0.0418879f;   // 2 pi / 150
constexpr float kSphereRadius = 6.0f;
constexpr float kTimeScale = 0.5f;

constexpr float kParticleShrink = 0.99f;
constexpr float kParticleMinSize = 0.01f;
constexpr float kDriftStrength = 0.2f;

// The "CAM" count that cuts to each preset; later counts do nothing.
constexpr std::int32_t kCutPresets[] = {1, 2, 3, 4, 1};

}  // namespace

void Jalousies::buildRings(float time) {
  const float h = time * kTimeScale;
  for (std::size_t a = 0; a < kRingCount; ++a) {
    // Three degrees per ring. Ring 30 is at a right angle, where r is about 0 and s is the full
    // radius of 6.
    const float theta = static_cast<float>(a) * kRingStep;
    const float r = kSphereRadius * std::cos(theta);
    const float s = kSphereRadius * std::sin(theta);
    // Depends only on the ring, so it shifts all its points alike and is computed once.
    const float b = std::sin(0.4f * r + h);
    RingVertex* ring = &ringVertices[a * kRingPoints];
    for (std::size_t i = 0; i < kRingPoints; ++i) {
      const float phi = static_cast<float>(i) * kPointStep;
      const float a0 = s * std::sin(phi);
      const float b0 = s * std::cos(phi) + b;
      const float c0 = r;
      // From here each line bends one coordinate by the sine of another, often one already bent,
      // so reordering the lines changes the shape.
      const float c1 = c0 + std::sin(0.4f * a0 + h);
      const float a1 = a0 + std::sin(0.4f * b0 + h);
      const float b1 = b0 + 0.8f * std::sin(0.8f * c1 + h);
      const float c2 = c1 + 0.8f * std::sin(0.8f * a1 + h);
      const float a2 = a1 + 0.8f * std::sin(0.8f * b1 + h);
      const float x = b1 + 0.2f * std::sin(c2 + h);
      const float y = c2 + 0.2f * std::sin(a2 + h);
      const float z = a2 + 0.2f * std::sin(x + h);
      ring[i].position[0] = x;
      ring[i].position[1] = y;
      ring[i].position[2] = z;
    }
  }
}

void Jalousies::uploadRings() {
  const DynamicBufferWrite write(*ringGeometry->vertexResources[0]);
  // Copies the whole array as raw bytes, so RingVertex has to match the buffer's vertex layout.
  std::memcpy(write.as<RingVertex>(), ringVertices.get(), kRingVertexCount * sizeof(RingVertex));
}

void Jalousies::update() {
  // A long frame relaxes all the way to rest rather than past it.
  const float k = std::clamp(static_cast<float>(globalTimer.delta) * kRelaxRate, 0.0f, 1.0f);
  // Closes the fraction k of the remaining gap: at 2000 with a 0.1 s frame, k is 0.2 and the
  // result is 2000 - 0.2 * 1300 = 1740.
  jalousiesLampBrightness += k * (kRestBrightness - jalousiesLampBrightness);
  jalousiesLightColour = jalousiesLightColour + (kRestColour - jalousiesLightColour) * k;
  // front() needs at least one point light, so init must have run.
  PointLight& light = *lightSet.pointLights.front();
  light.brightness = jalousiesLampBrightness;
  light.color = jalousiesLightColour;

  const float sceneTime = static_cast<float>(sceneTimer.total);
  buildRings(sceneTime);
  uploadRings();

  // The origin is set, and the lamp colour relaxed, before the particles are updated with them.
  particles.origin = jalousiesLampPosition;
  particles.update(camera);

  const float t = sceneTime - kVhsStart;
  if (t > 0.0f) {
    vhsStrength = 1.0f;
    // -5 t brought into [0, 1) by whole steps; floor keeps the cost bounded for any t.
    const float desync = -kVhsDesyncRate * t;
    // At t = 0.05 the product is -0.25 and the result 0.75; at t = 0.1 it is 0.5. Before the start
    // time both values keep their initial zero.
    vhsDesync = desync - std::floor(desync);
  }
}

void Jalousies::animateParticle(void*, Particle* particle) {
  const float time = static_cast<float>(globalTimer.total);
  const float dt = static_cast<float>(globalTimer.delta);
  // A life of 1 gives size 1, and a life of 0 still leaves 0.01.
  particle->size = kParticleShrink * particle->life + kParticleMinSize;
  // Scaled by dt, so the drift does not depend on the frame rate. The y velocity is left alone.
  particle->velocity.x += kDriftStrength * dt * std::sin(0.5f * particle->position.x + 2.0f * time);
  particle->velocity.z += kDriftStrength * dt * std::cos(0.5f * particle->position.y + 2.0f * time);
  particle->color = jalousiesLightColour;
  particle->color.w = 1.0f;
}

void Jalousies::onEventBegin(const TimelineEvent& event) {
  if (event.name == "Kalejdoskop") applyPreset(0);
}

void Jalousies::onEvent(const TimelineEvent& event) {
  if (event.name == "CAM") {
    // Counted before the lookup, so the first event reads entry 0. The fifth returns to preset 1,
    // and the range check keeps later counts out of the table.
    ++jalousiesCamCount;
    if (jalousiesCamCount >= 1 && jalousiesCamCount <= static_cast<std::int32_t>(std::size(kCutPresets)))
      applyPreset(kCutPresets[jalousiesCamCount - 1]);
  }
  if (event.name == "BLYSK") {
    ++jalousiesFlashCount;
    jalousiesLightColour = kFlashColour;
    // Each flash starts higher than the last: 2000, then 4000, then 6000. update pulls it back
    // toward rest.
    jalousiesLampBrightness = kFlashBrightness * static_cast<float>(jalousiesFlashCount);
  }
}

void Jalousies::onKey(const KeyEvent& event) {
  // Acts on the press only. The remainder wraps the last preset to 0 and needs a non-empty list.
  if (event.key == KeyC && event.pressed == 1)
    applyPreset((presetIndex + 1) % static_cast<std::int32_t>(presets.size()));
  freeCamera.onKey(event);
}

void Jalousies::onMouse(const MouseEvent& event) {
  freeCamera.onMouse(event, screen->settings);
}
