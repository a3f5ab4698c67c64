// What the constructor and init leave in the scene's fields, and what release frees.

#include "engine/Random.h"
#include "engine/Shader.h"
#include "tests/production/cosmicgate/CosmicGateFixture.h"

#include <cmath>
#include <numbers>

namespace {

// The shared generator's sequence, replayed on its own.
class Replay {
public:
  // The seed becomes the state unchanged, and next() advances before it reads, so the first draw
  // already comes from the second state.
  explicit Replay(std::uint32_t seed) : state(seed) {}
  // One linear congruential step, taken modulo 2^32 by unsigned wraparound, yields bits 16 to 30,
  // so a draw lies in 0 to 32767. From state 1 the new state is 2745024 and the draw is 41.
  int next() {
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFF);
  }
  // Public so that a test can compare it with randomState() once both sequences have run.
  std::uint32_t state;
};

constexpr int kKnots = 5;
// Five knots with two points between each neighbouring pair make 3 * 4 + 1 = 13, which is why the
// knots sit at indices 0, 3, 6, 9 and 12.
constexpr int kCurvePoints = 13;

// The tolerance is absolute and applies to each component, w included; a tolerance of 0 demands
// equal values.
void expectVector(const Vector4& actual, const Vector4& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
  EXPECT_NEAR(actual.w, expected.w, tolerance);
}

TEST_F(CosmicGateTest, TheConstructorLoadsNothing) {
  CosmicGate fresh(screen(), adapter(), context());
  EXPECT_EQ(fresh.gbufferShader, nullptr);
  EXPECT_EQ(fresh.outerRing.geometry, nullptr);
  EXPECT_EQ(fresh.cubeCamera.colorCube, nullptr);
  EXPECT_EQ(fresh.hdrTarget, nullptr);
  EXPECT_FLOAT_EQ(fresh.freeCamera.yaw, 0.0f);
  EXPECT_FLOAT_EQ(fresh.freeCamera.pitch, 1.5707964f);
  EXPECT_FLOAT_EQ(fresh.camera.nearPlane, 0.125f);
  EXPECT_FLOAT_EQ(fresh.camera.farPlane, 2048.0f);
  EXPECT_FLOAT_EQ(fresh.imageLighting.bloomIntensity, 0.5f);
  EXPECT_FLOAT_EQ(fresh.imageLighting.bloomRadius, 50.0f);
  EXPECT_TRUE(fresh.imageLighting.bloomEnabled);
  EXPECT_TRUE(fresh.particles.emitting);
  EXPECT_TRUE(fresh.presets.empty());
  EXPECT_TRUE(fresh.eyeCurve.empty());
}

// Whatever the generator's state, init makes 15 draws: r1 and r2 for each eye knot, then one
// for each target knot, each taken mod 1000.
TEST_F(CosmicGateTest, InitDrawsFifteenTimesForTheTwoCurves) {
  for (std::uint32_t seed : {1u, 12345u, 0x7FFFFFFFu, 0xFFFFFFFFu, 0xDEADBEEFu}) {
    SCOPED_TRACE(seed);
    // Seeding comes before construction, so a draw made by the constructor would also put the
    // replay out of step.
    seedRandom(seed);
    CosmicGate gate(screen(), adapter(), context());
    gate.init();

    Replay replay(seed);
    ASSERT_EQ(gate.eyeCurve.size(), static_cast<std::size_t>(kCurvePoints));
    ASSERT_EQ(gate.targetCurve.size(), static_cast<std::size_t>(kCurvePoints));
    for (int j = 0; j < kKnots; ++j) {
      // The two draws stay separate statements because their order counts: the first sets the
      // knot's distance from the centre, the second its height.
      const float r1 = static_cast<float>(replay.next() % 1000);
      const float r2 = static_cast<float>(replay.next() % 1000);
      // The divisor is 5 although j stops at 4, so the arc is lopsided: it runs from -0.628 at j =
      // 0 to 0.377 at j = 4.
      const float a = (static_cast<float>(j) / 5.0f - 0.5f) * std::numbers::pi_v<float> * 0.4f;
      const float s = 0.55f + r1 / 100000.0f;
      const Vector4& knot = gate.eyeCurve[static_cast<std::size_t>(3 * j)];
      expectVector(knot, {std::sin(-a) * s, 0.25f + r2 / 10000.0f, 256.0f - std::cos(a) * s, 0.0f}, 1e-5f);
      // The sine and cosine cancel out here, so this recovers s whatever the angle. The largest
      // remainder, 999, gives 0.55 + 0.00999 = 0.55999.
      const float radius = std::hypot(knot.x, knot.z - 256.0f);
      EXPECT_GE(radius, 0.55f - 1e-5f);
      EXPECT_LE(radius, 0.55999f + 1e-5f);
      EXPECT_GE(knot.y, 0.25f);
      EXPECT_LE(knot.y, 0.3499f + 1e-6f);
    }
    // The target knots take draws 11 to 15, after all the eye knots. Drawing both curves in one
    // loop would give every knot after the first eye knot other numbers.
    for (int k = 0; k < kKnots; ++k) {
      const float r = static_cast<float>(replay.next() % 1000);
      const Vector4& knot = gate.targetCurve[static_cast<std::size_t>(3 * k)];
      expectVector(knot, {0.0f, 0.2f + r / 20000.0f, 32.0f, 0.0f}, 1e-6f);
      EXPECT_LE(knot.y, 0.24995f + 1e-6f);
    }
    // Matching knots alone would not reveal an extra draw at the end of init; matching states do.
    EXPECT_EQ(randomState(), replay.state) << "the next draw belongs to the next scene";
    // These pointers lead to members of this very gate, so they hold only while the gate stays at
    // its address.
    EXPECT_EQ(gate.pathAnimator.camera, &gate.camera);
    EXPECT_EQ(gate.pathAnimator.positionController, gate.eyeController.get());
    EXPECT_EQ(gate.pathAnimator.targetController, gate.targetController.get());
    EXPECT_EQ(gate.eyeController->curve, &gate.eyeCurve);
    EXPECT_EQ(gate.targetController->curve, &gate.targetCurve);
    gate.release();
  }
}

TEST_F(CosmicGateTest, InitStandsTheCameraAtTheTunnelPreset) {
  EXPECT_EQ(scene->presetIndex, 4);
  ASSERT_EQ(scene->presets.size(), 5u);
  expectVector(scene->camera.eye, {10.8534f, 14.3096f, 64.204f, 0.0f}, 1e-5f);
  // The preset gives a point to look at, while the camera keeps a unit direction. The difference
  // here is (-0.2247, -0.2685, 0.936), whose length is already close to 1.
  const Vector4 towards = normalize3(Vector4{10.6287f, 14.0411f, 65.14f, 0.0f} - scene->camera.eye);
  expectVector(scene->camera.forward, towards, 1e-4f);
  EXPECT_EQ(scene->kaleidoscopeMode, 0u);
  EXPECT_FLOAT_EQ(scene->fade, 1.0f);
  EXPECT_FLOAT_EQ(scene->vhsStrength, 0.0f);
  EXPECT_FLOAT_EQ(scene->vhsDesync, 0.0f);
  // The screen projection: 45 degrees over the screen's aspect.
  EXPECT_NEAR(scene->camera.projection.m[1][1], 1.0f / std::tan(std::numbers::pi_v<float> / 8.0f), 1e-4f);
  // Cross-multiplied form of m00 / m11 = height / width, so the check holds for whatever screen
  // size the fixture uses.
  EXPECT_NEAR(scene->camera.projection.m[0][0] * width(), scene->camera.projection.m[1][1] * height(), 1e-2f);
}

TEST_F(CosmicGateTest, EachRingHasItsMatrixAndItsLight) {
  ASSERT_EQ(scene->lights.pointLights.size(), static_cast<std::size_t>(CosmicGate::kRingCount));
  // The first two rings and number 63, which stands at z 504, one spacing of 8 short of the 512
  // where the update wraps.
  for (int i : {0, 1, 63}) {
    SCOPED_TRACE(i);
    const float z = 8.0f * static_cast<float>(i);
    const Matrix4& world = scene->ringWorld[i];
    expectVector(world.row(0), {1, 0, 0, 0}, 0.0f);
    // The tiny entry is what a float cosine of a quarter turn about x leaves instead of 0. The
    // tolerance of 1e-12 is tight enough to reject an exact zero.
    expectVector(world.row(1), {0, -4.371139e-8f, 1, 0}, 1e-12f);
    expectVector(world.row(2), {0, -1, -4.371139e-8f, 0}, 1e-12f);
    expectVector(world.row(3), {0, 0, z, 1}, 0.0f);
    const PointLight& light = *scene->lights.pointLights[static_cast<std::size_t>(i)];
    // After init the light hangs 4 above the ring's centre; the first update moves it onto the
    // centre.
    expectVector(light.position, {0, 4, z, 0}, 0.0f);
    expectVector(light.color, {1, 0.5f, 0.25f, 0}, 0.0f);
    EXPECT_FLOAT_EQ(light.radius, 12.0f);
    EXPECT_FLOAT_EQ(light.brightness, 100.0f);
    EXPECT_TRUE(light.enabled);
  }
  EXPECT_TRUE(scene->lights.directionalLights.empty());
  EXPECT_TRUE(scene->lights.lineLights.empty());
}

TEST_F(CosmicGateTest, TheDustWaitsOnItsUprightSquare) {
  const ParticleSystem& dust = scene->particles;
  EXPECT_EQ(dust.liveCount, 0);
  // This is the size of the pool, not the number of particles in flight, so loops over it must
  // stop at liveCount.
  EXPECT_EQ(dust.particles.size(), 4000u);
  EXPECT_FLOAT_EQ(dust.spawnParams.rate, 300.0f);
  EXPECT_FLOAT_EQ(dust.spawnParams.speed, 16.0f);
  EXPECT_FLOAT_EQ(dust.spawnParams.life, 5.0f);
  expectVector(dust.spawnParams.colorA, {0, 0, 0, 0.3f}, 0.0f);
  expectVector(dust.spawnParams.colorB, {0, 0, 0, 1}, 0.0f);
  expectVector(dust.origin, {0, 1, 216, 0}, 0.0f);
  // A quaternion for a quarter turn about x, with sine and cosine of 45 degrees. It stands the
  // emitter's flat xz square upright, so its z range of -3 to 3 becomes height, and the origin's y
  // of 1 shifts that to -2 to 4.
  expectVector(dust.orientation, {0.70710677f, 0, 0, 0.70710677f}, 0.0f);
  EXPECT_TRUE(dust.depthSorted);
  EXPECT_EQ(dust.callbackContext, scene.get());
  ASSERT_NE(dust.particleCallback, nullptr);
  ASSERT_NE(dust.renderer, nullptr);
  // The pointer cast gives null for any other emitter type, so the assertion must come before the
  // bounds are read.
  const auto* square = dynamic_cast<const PlaneEmitter*>(dust.emitter.get());
  ASSERT_NE(square, nullptr);
  EXPECT_FLOAT_EQ(square->minX, -3.0f);
  EXPECT_FLOAT_EQ(square->maxZ, 3.0f);
}

// Born on x in [-3, 3], y in [-2, 4] at z 216, flying along +z; never more than 3999 at once.
TEST_F(CosmicGateTest, TheDustFliesAlongTheTunnel) {
  scene->applyPreset(1);
  // 400 steps of 0.02 make 8 seconds, longer than the 5 second life, so births and deaths have
  // balanced. At 300 a second that is about 1500 alive, well above the 1000 asked for below.
  for (int frame = 0; frame < 400; ++frame) {
    setClocks(frame * 0.02, frame * 0.02, 0.02);
    scene->particles.update(scene->camera);
  }
  const ParticleSystem& dust = scene->particles;
  EXPECT_GT(dust.liveCount, 1000);
  EXPECT_LE(dust.liveCount, 3999);
  for (std::int32_t i = 0; i < dust.liveCount; ++i) {
    const Particle& p = dust.particles[static_cast<std::size_t>(i)];
    EXPECT_GE(p.position.x, -3.0f - 1e-4f);
    EXPECT_LE(p.position.x, 3.0f + 1e-4f);
    EXPECT_GE(p.position.y, -2.0f - 1e-4f);
    EXPECT_LE(p.position.y, 4.0f + 1e-4f);
    EXPECT_GE(p.position.z, 216.0f - 1e-3f);
    // A particle covers 16 * 5 = 80 in its life and ends near z 296; the half unit leaves room for
    // a frame step of 0.32.
    EXPECT_LE(p.position.z, 296.5f);
    EXPECT_NEAR(p.velocity.z, 16.0f, 1e-4f);
  }
}

TEST_F(CosmicGateTest, InitLoadsTheFourProgramsWithTheirStates) {
  for (const auto* program :
       {&scene->gbufferShader, &scene->kaleidoscopeShader, &scene->glassShader, &scene->environmentShader}) {
    ASSERT_NE(*program, nullptr);
    EXPECT_NE((*program)->stage(ShaderStageKind::Vertex), nullptr);
    EXPECT_NE((*program)->stage(ShaderStageKind::Pixel), nullptr);
  }
  // Two programs carry no render state of their own. The other two each have one, and they must
  // not share it.
  EXPECT_EQ(scene->gbufferShader->renderState, nullptr);
  EXPECT_EQ(scene->environmentShader->renderState, nullptr);
  EXPECT_NE(scene->kaleidoscopeShader->renderState, nullptr);
  EXPECT_NE(scene->glassShader->renderState, nullptr);
  EXPECT_NE(scene->kaleidoscopeShader->renderState, scene->glassShader->renderState);
  // The glass reads the cube camera's own view at pixel slot 0, so whatever is rendered into that
  // cube is what the glass shows.
  EXPECT_EQ(scene->glassShader->views[static_cast<int>(ShaderStageKind::Pixel)].at(0),
            scene->cubeCamera.colorCube->shaderResourceView());
  for (const TransformNode* node : {&scene->outerRing, &scene->innerRing}) EXPECT_NE(node->geometry, nullptr);
  for (const TransformNode& part : scene->figureParts) EXPECT_NE(part.geometry, nullptr);
  EXPECT_NE(scene->environmentTexture, nullptr);
  EXPECT_EQ(scene->hdrTarget->desc.width, width());
}

TEST_F(CosmicGateTest, ReleaseFreesWhatTheSceneOwnsAndMayRunTwice) {
  scene->release();
  EXPECT_EQ(scene->gbufferShader, nullptr);
  EXPECT_EQ(scene->kaleidoscopeShader, nullptr);
  EXPECT_EQ(scene->glassShader, nullptr);
  EXPECT_EQ(scene->environmentShader, nullptr);
  EXPECT_EQ(scene->hdrTarget, nullptr);
  EXPECT_EQ(scene->eyeController, nullptr);
  EXPECT_EQ(scene->targetController, nullptr);
  // Here the members are already null. No expectation follows, since the check is that the call
  // returns.
  scene->release();
}

}  // namespace
