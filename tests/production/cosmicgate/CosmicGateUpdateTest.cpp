// The scene's frame step and its event and development handlers, against its fields.

#include "tests/production/cosmicgate/CosmicGateFixture.h"

#include <cmath>
#include <limits>

namespace {

// A 64th of a full turn, 2 pi / 64, so the twist closes on itself after 64 rings.
constexpr float kTwist = 0.09817477f;

// Row 0 starts with the cosine and sine of the turn about z. The result lies between -pi and pi,
// so a larger angle comes back wrapped; ring 10, at 0.98 plus a wobble below 0.9, stays inside.
float ringAngle(const Matrix4& world) {
  return std::atan2(world.m[0][1], world.m[0][0]);
}

void expectEye(const Camera& camera, const Vector4& eye) {
  EXPECT_FLOAT_EQ(camera.eye.x, eye.x);
  EXPECT_FLOAT_EQ(camera.eye.y, eye.y);
  EXPECT_FLOAT_EQ(camera.eye.z, eye.z);
}

TEST_F(CosmicGateTest, TheVhsFlashRampsBeforeThePrequel) {
  struct Case {
    double sceneTime;
    float strength;
    float desync;
  };
  // The desync values fit one minus the elapsed share of an eighth of a second, run twice. 10.8 is
  // 0.394448 of the way from 10.750694, giving 0.605552; 10.95 is 0.594448 of the way from
  // 10.875694, giving 0.405552. Strength is 0 at both outer ends, and the last case steps back in
  // time to show that the values follow the clock, not the previous frame.
  for (const Case& c : {Case{10.750694, 0.0f, 0.0f}, Case{10.8, 1.0f, 0.60555267f}, Case{10.875694, 1.0f, 0.0f},
                        Case{10.95, 1.0f, 0.405552f}, Case{11.000694, 0.0f, 0.0f}, Case{12.0, 0.0f, 0.0f},
                        Case{3.0, 0.0f, 0.0f}}) {
    SCOPED_TRACE(c.sceneTime);
    setClocks(c.sceneTime, c.sceneTime, 1.0 / 30.0);
    scene->update();
    EXPECT_FLOAT_EQ(scene->vhsStrength, c.strength);
    EXPECT_NEAR(scene->vhsDesync, c.desync, 1e-5f);
  }
}

TEST_F(CosmicGateTest, ARingAtTheTunnelsEndWrapsToItsStart) {
  scene->ringWorld[5].m[3][2] = 511.9f;
  // Dividing by the speed of 16 makes the step exactly 0.2, so 511.9 passes 512 and comes out at
  // 0.1. The excess is kept; snapping to 0 would make the spacing uneven.
  setClocks(1.0, 1.0, 0.2 / 16.0);
  scene->update();
  EXPECT_NEAR(scene->ringWorld[5].m[3][2], 0.1f, 1e-3f);
  EXPECT_NEAR(scene->lights.pointLights[5]->position.z, 0.1f, 1e-3f);
}

// Off the scripted camera the rings slide by speed x dt, keep their twist and drift on a circle
// of radius 0.5 round the axis; the camera stays where the preset put it.
TEST_F(CosmicGateTest, OffTheScriptedCameraTheRingsSlideAndKeepTheirTwist) {
  // Preset 0 is left out because it is the one whose camera and rings follow the script.
  for (std::int32_t preset : {1, 2, 3, 4}) {
    SCOPED_TRACE(preset);
    scene->applyPreset(preset);
    const Camera before = scene->camera;
    float z[CosmicGate::kRingCount];
    // Taken afresh on each pass, since applying a preset does not put the rings back and their z
    // carries on from the last update.
    for (int i = 0; i < CosmicGate::kRingCount; ++i) z[i] = scene->ringWorld[i].m[3][2];
    const double globalTime = 20.0 + preset;
    setClocks(globalTime, globalTime, 0.05);
    scene->update();
    for (int i = 0; i < CosmicGate::kRingCount; ++i) {
      const Matrix4& world = scene->ringWorld[i];
      // The twist depends on the index alone and does not build up from frame to frame.
      EXPECT_NEAR(world.m[0][0], std::cos(i * kTwist), 1e-6f);
      EXPECT_NEAR(world.m[0][1], std::sin(i * kTwist), 1e-6f);
      EXPECT_NEAR(world.m[3][2], std::fmod(z[i] + 16.0f * 0.05f, 512.0f), 1e-4f);
      const float phase = 0.2f * static_cast<float>(i) + static_cast<float>(globalTime);
      // Unlike z, which accumulates speed times dt, x and y are set outright from the global time.
      // The step of 0.2 in phase between neighbours bends the row of rings into a spiral.
      EXPECT_NEAR(world.m[3][0], 0.5f * std::sin(phase), 1e-6f);
      EXPECT_NEAR(world.m[3][1], 0.5f * std::cos(phase), 1e-6f);
      const Vector4& light = scene->lights.pointLights[static_cast<std::size_t>(i)]->position;
      // Equality is exact because the light takes the ring's translation as it stands; working it
      // out a second time could differ in the last bit.
      EXPECT_EQ(light.x, world.m[3][0]);
      EXPECT_EQ(light.y, world.m[3][1]);
      EXPECT_EQ(light.z, world.m[3][2]);
      // A turn about z leaves the z column alone, so the tilt's tiny entry must survive bit for
      // bit.
      EXPECT_EQ(world.m[2][2], -4.371139e-8f);
    }
    expectEye(scene->camera, before.eye);
    EXPECT_EQ(scene->camera.forward.z, before.forward.z);
  }
}

// During the prequel the rings wobble and speed up with the path parameter, and the camera
// follows its line past the figure.
TEST_F(CosmicGateTest, TheScriptedCameraFollowsItsLineAndTheRingsWobble) {
  scene->onEventBegin(event("Prequel"));
  EXPECT_EQ(scene->presetIndex, 0);
  // Halfway through the 20.5 seconds of the path, which makes f 0.5.
  const double sceneTime = 11.006946 + 0.5 * 20.5;
  const double globalTime = sceneTime;
  const float z0 = scene->ringWorld[10].m[3][2];
  setClocks(globalTime, sceneTime, 0.02);
  scene->update();

  // The scene time is narrowed to float before the subtraction, and the path parameter comes from
  // it; the sines below use the global time.
  const float f = (static_cast<float>(sceneTime) - 11.006946f) / 20.5f;
  // Eye and target move by different amounts, so the direction has to be rebuilt from both moved
  // points. At f = 0.5 the eye is near (0.794, 0.152, 257.596).
  expectEye(scene->camera, Vector4{2.64711f, 0.881381f, 255.907f, 0} + Vector4{-3.70549f, -1.457799f, 3.378006f, 0} * f);
  const Vector4 target = Vector4{2.24128f, 0.609698f, 256.779f, 0} + Vector4{-3.25976f, -1.1676481f, 3.505005f, 0} * f;
  const Vector4 forward = normalize3(target - scene->camera.eye);
  EXPECT_NEAR(scene->camera.forward.x, forward.x, 1e-5f);
  EXPECT_NEAR(scene->camera.forward.z, forward.z, 1e-5f);

  const float g = static_cast<float>(globalTime);
  // The sine is shifted into 0 to 1, so the rings never run slower than 16, and at f = 0.5 never
  // faster than 41.
  const float speed = 16.0f + (0.5f * std::sin(g) + 0.5f) * 50.0f * f;
  EXPECT_NEAR(scene->ringWorld[10].m[3][2], z0 + speed * 0.02f, 1e-4f);
  // The constant is 1.57, not pi / 2. At ring 10 the phases would differ by 0.008, which moves the
  // angle by far more than the tolerance unless the sine is near a peak. The sum stays in double
  // and is rounded once at the end.
  const double wobble = 10 * kTwist + static_cast<double>(0.9f) * f * std::sin(1.57 * 10 + static_cast<double>(g));
  EXPECT_NEAR(ringAngle(scene->ringWorld[10]), static_cast<float>(wobble), 1e-5f);
}

TEST_F(CosmicGateTest, FifteenEffectEventsBringTheModeBackToZero) {
  const std::uint32_t expected[] = {1, 2, 0};
  for (int i = 0; i < 15; ++i) {
    scene->onEvent(event("FX"));
    EXPECT_EQ(scene->kaleidoscopeMode, expected[i % 3]);
  }
  EXPECT_EQ(scene->kaleidoscopeMode, 0u);
  // The name is matched by case, and only the plain event handler steps the mode.
  scene->onEvent(event("fx"));
  scene->onEventBegin(event("FX"));
  EXPECT_EQ(scene->kaleidoscopeMode, 0u);
}

TEST_F(CosmicGateTest, BeginEventsApplyTheirPresetsByExactName) {
  struct Case {
    const char* name;
    std::int32_t preset;
  };
  for (const Case& c : {Case{"Helm + Tunel", 4}, Case{"Transition Out", 1}, Case{"Prequel", 0},
                        Case{"helm + tunel", 2}, Case{"Helm + Tunel ", 2}, Case{"Helm +Tunel", 2}, Case{"prequel", 2},
                        Case{"Transition Out ", 2}, Case{"FX", 2}, Case{"", 2}}) {
    SCOPED_TRACE(c.name);
    // None of the events selects preset 2, so finding it afterwards proves that the name was
    // ignored.
    scene->applyPreset(2);
    scene->onEventBegin(event(c.name));
    EXPECT_EQ(scene->presetIndex, c.preset);
    if (c.preset != 0) expectEye(scene->camera, scene->presets[static_cast<std::size_t>(c.preset)].eye);
  }
}

TEST_F(CosmicGateTest, TransitionInRaisesTheTunnelSpeed) {
  struct Case {
    float progress;
    float speed;
  };
  // The speed is 16 + 48 * min(8 * progress, 1): 0.05 gives 16 + 48 * 0.4 = 35.2, and from 0.125
  // on it stays at 64. NaN must land on the upper limit too, otherwise it would spread into the z
  // of the rings.
  for (const Case& c : {Case{0.0f, 16.0f}, Case{0.05f, 35.2f}, Case{0.1f, 54.4f}, Case{0.125f, 64.0f},
                        Case{0.5f, 64.0f}, Case{1.0f, 64.0f}, Case{std::numeric_limits<float>::quiet_NaN(), 64.0f}}) {
    SCOPED_TRACE(c.progress);
    scene->onEventProgress(event("Transition In"), c.progress);
    EXPECT_NEAR(CosmicGate::tunnelSpeed, c.speed, 1e-4f);
  }
  // Nothing sets it back.
  scene->onEventProgress(event("Transition Out"), 0.5f);
  // The speed is a static member and outlives the scene, so tests that count on 16 need it
  // restored between them.
  EXPECT_FLOAT_EQ(CosmicGate::tunnelSpeed, 64.0f);
}

TEST_F(CosmicGateTest, TransitionOutFadesThePictureOut) {
  for (float progress : {0.0f, 0.25f, 0.7f, 1.0f}) {
    scene->onEventProgress(event("Transition Out"), progress);
    EXPECT_FLOAT_EQ(scene->fade, 1.0f - progress);
  }
  // Neither a different case nor another event may touch the fade, so it keeps the 0 left by the
  // last progress of 1.
  scene->onEventProgress(event("Transition out"), 0.5f);
  scene->onEventProgress(event("Prequel"), 0.5f);
  EXPECT_FLOAT_EQ(scene->fade, 0.0f);
  EXPECT_FLOAT_EQ(CosmicGate::tunnelSpeed, 16.0f);
}

TEST_F(CosmicGateTest, TheXKeyStepsThroughThePresetsWhateverTheEventsDid) {
  scene->applyPreset(1);
  const KeyEvent press{KeyX, 1};
  // The key has a counter of its own: the first press gives 1 although preset 1 is already
  // applied, and after 4 it wraps to 0.
  for (std::int32_t expected : {1, 2, 3, 4, 0, 1}) {
    scene->onKey(press);
    EXPECT_EQ(scene->presetIndex, expected);
    expectEye(scene->camera, scene->presets[static_cast<std::size_t>(expected)].eye);
    // Puts preset 4 in place between presses; a key that stepped on from presetIndex would then
    // always give 0.
    scene->onEventBegin(event("Helm + Tunel"));
  }
  for (const KeyEvent& other : {KeyEvent{KeyX, 0}, KeyEvent{KeyY, 1}, KeyEvent{KeyZ, 0}}) {
    scene->onKey(other);
    EXPECT_EQ(scene->presetIndex, 4);
  }
}

TEST_F(CosmicGateTest, TheMouseSteersOnlyTheFreeCamera) {
  const Vector4 eye = scene->camera.eye;
  // The right button is held with the pointer at the right edge and half the height, which turns
  // the yaw and leaves the pitch alone.
  scene->onMouse({MouseButtonRight, MouseButtonRight, width(), height() / 2});
  EXPECT_NEAR(scene->freeCamera.yaw, 0.35f, 1e-6f);
  EXPECT_NEAR(scene->freeCamera.pitch, 1.5707964f, 1e-6f);
  scene->onMouse({0, 0, 0, 0});
  EXPECT_NEAR(scene->freeCamera.yaw, 0.35f, 1e-6f);
  expectEye(scene->camera, eye);
}

}  // namespace
