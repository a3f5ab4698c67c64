/*
 * Checks the particle system on the CPU: emission timing, slot bookkeeping, ageing, sorting, the
 * emitters' random draws and the quaternion conversions. TestSystem assembles a system by hand,
 * and step sets the global timer's delta before running update, so each test decides how long a
 * frame is. Live particles fill the front of the slot array, and the recording renderer notes the
 * count it is given. Expected random values are found by seeding again and repeating the draws in
 * the same order, so changing the order or number of draws breaks those tests even if the
 * particles still look right.
 */
#include "toolkit/ParticleSystem.h"

#include "engine/Camera.h"
#include "engine/Random.h"
#include "engine/Timer.h"
#include "toolkit/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Counts uploads instead of touching a device.
struct RecordingRenderer : ParticleRenderer {
  void init(Adapter*, std::int32_t) override {}
  // The count stays at -1 until the first upload, which keeps "never uploaded" apart from
  // "uploaded with no particles".
  void update(const Particle*, std::int32_t count) override {
    ++uploads;
    lastCount = count;
  }
  void draw(Context*, const Camera&, std::int32_t) override {}
  int uploads = 0;
  int lastCount = -1;
};

// A system set up as init would, with a recording renderer in place of the GPU one.
struct TestSystem {
  // Colours run from pure red to pure blue, so a particle's blue channel equals its mix factor and
  // its red channel the rest.
  TestSystem(std::unique_ptr<ParticleEmitter> emitter, float rate, float life, std::int32_t maxCount, bool isStatic = false) {
    ParticleSpawnParams params;
    params.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
    params.colorA = {1.0f, 0.0f, 0.0f, 1.0f};
    params.colorB = {0.0f, 0.0f, 1.0f, 1.0f};
    params.rate = rate;
    params.speed = 2.0f;
    params.life = life;
    params.sizeMin = 0.1f;
    params.sizeMax = 0.2f;
    params.maxCount = maxCount;
    system.spawnParams = params;
    system.isStatic = isStatic;
    system.particles.assign(static_cast<std::size_t>(maxCount), Particle{});
    auto recording = std::make_unique<RecordingRenderer>();
    // The raw pointer is taken before ownership moves to the system. It stays valid as long as the
    // system keeps this renderer.
    renderer = recording.get();
    system.renderer = std::move(recording);
    system.emitter = std::move(emitter);
    if (isStatic) system.spawnAll();
  }

  // The delta is global and keeps its value after a test, so every test has to step with its own.
  void step(float dt, int frames = 1) {
    globalTimer.delta = dt;
    for (int i = 0; i < frames; ++i) system.update(camera);
  }

  ParticleSystem system;
  RecordingRenderer* renderer;
  Camera camera;
};

// Equal radii leave no spread, which makes the starting distance exact whatever is drawn.
std::unique_ptr<SphereEmitter> shell(float radius) {
  auto emitter = std::make_unique<SphereEmitter>();
  emitter->innerRadius = radius;
  emitter->outerRadius = radius;
  return emitter;
}

TEST(ParticleSystem, EmissionStopsOneShortOfTheSlotCount) {
  TestSystem dust(shell(1.0f), 500.0f, 10.0f, 4000);
  // At 500 a second, nearly 5000 particles fall due in 10 s, more than there are slots, and a life
  // of 10 s lets none expire before the end.
  dust.step(0.1f, 100);
  EXPECT_EQ(dust.system.liveCount, 3999);
  EXPECT_FALSE(dust.system.particles.back().alive);
  TestSystem still(shell(1.0f), 0.0f, 10.0f, 4000, true);
  EXPECT_EQ(still.system.liveCount, 4000);
}

TEST(ParticleSystem, EmitsOnTheClockOfEarlierFramesAndMovesNewParticlesAtOnce) {
  TestSystem dust(shell(1.5f), 10.0f, 5.0f, 100);
  dust.step(0.25f);
  EXPECT_EQ(dust.system.liveCount, 0);  // the clock advances after emission
  dust.step(0.25f);
  EXPECT_EQ(dust.system.liveCount, 2);  // 0.25 s paid for: two intervals strictly below it
  const Particle& p = dust.system.particles[0];
  EXPECT_NEAR(p.life, 5.0f - 0.25f, 1e-6f);
  const float distance = std::sqrt(dot3(p.position, p.position));
  EXPECT_NEAR(distance, 1.5f + 2.0f * 0.25f, 1e-4f);  // at the shell, then one step outward
  EXPECT_EQ(dust.renderer->lastCount, 2);
}

TEST(ParticleSystem, SpawnTakesEmitterColourThenSizeDraws) {
  TestSystem plane(std::make_unique<PlaneEmitter>(), 1.0f, 1.0f, 4, true);
  seedRandom(99);
  // The constructor has already filled the slots from an unknown seed. This second call rewrites
  // all four from seed 99.
  plane.system.spawnAll();
  seedRandom(99);
  // Each particle takes four draws: z, x, colour, size. One draw more or less would shift the
  // values of every later slot.
  for (int slot = 0; slot < 4; ++slot) {
    randomDraw();  // z
    randomDraw();  // x
    const float colour = static_cast<float>(randomDraw()) / 32767.0f;
    const float size = 0.1f + 0.1f * (static_cast<float>(randomDraw()) / 32767.0f);
    const Particle& p = plane.system.particles[static_cast<std::size_t>(slot)];
    EXPECT_FLOAT_EQ(p.color.x, 1.0f - colour);
    EXPECT_FLOAT_EQ(p.color.z, colour);
    EXPECT_FLOAT_EQ(p.size, size);
    EXPECT_EQ(p.position.y, 0.0f);
    EXPECT_EQ(p.velocity.y, 2.0f);
  }
}

// Each emitter's draws, taken again from the same seed, feed the axes its description names.
TEST(ParticleEmitters, EachDrawFeedsItsOwnAxis) {
  const auto unit = [] { return static_cast<float>(randomDraw()) / 32767.0f; };
  ParticleSpawnParams params;
  params.speed = 2.0f;
  for (std::uint32_t seed : {5u, 1234u, 99999u}) {
    SphereEmitter shellEmitter;
    shellEmitter.innerRadius = 1.0f;
    shellEmitter.outerRadius = 3.0f;
    Particle shellParticle;
    seedRandom(seed);
    shellEmitter.emit(&shellParticle, &params);
    seedRandom(seed);
    // Declarators in one declaration are evaluated left to right, so a, b and c receive the first
    // three draws in that order. As arguments of a single function call their order would be
    // unspecified.
    const float a = unit() * 2.0f - 1.0f, b = unit() * 2.0f - 1.0f, c = unit() * 2.0f - 1.0f;
    // The fourth draw picks the radius between 1 and 3. It scales the position only; the velocity
    // below has length 2 at any radius.
    const float radius = 1.0f + 2.0f * unit();
    const float length = std::sqrt(a * a + b * b + c * c);
    // x from the third draw, y from the second, z from the first.
    EXPECT_NEAR(shellParticle.position.x, c / length * radius, 1e-4f) << seed;
    EXPECT_NEAR(shellParticle.position.y, b / length * radius, 1e-4f) << seed;
    EXPECT_NEAR(shellParticle.position.z, a / length * radius, 1e-4f) << seed;
    EXPECT_NEAR(shellParticle.velocity.x, c / length * 2.0f, 1e-4f) << seed;

    PlaneEmitter planeEmitter;
    planeEmitter.minX = -10.0f;
    planeEmitter.maxX = -6.0f;
    planeEmitter.minZ = 20.0f;
    planeEmitter.maxZ = 30.0f;
    Particle planeParticle;
    seedRandom(seed);
    planeEmitter.emit(&planeParticle, &params);
    seedRandom(seed);
    // z is drawn before x. The two ranges differ in place and width, so swapped axes could not
    // pass.
    const float z = 20.0f + 10.0f * unit();
    const float x = -10.0f + 4.0f * unit();
    EXPECT_FLOAT_EQ(planeParticle.position.x, x) << seed;
    EXPECT_FLOAT_EQ(planeParticle.position.z, z) << seed;
    EXPECT_EQ(planeParticle.position.y, 0.0f);
  }
}

TEST(ParticleSystem, OrientationAndOriginPlaceNewParticles) {
  TestSystem plane(std::make_unique<PlaneEmitter>(), 1.0f, 1.0f, 2, false);
  // A quarter turn about z carries +y velocity onto -x for row vectors.
  const float h = std::sqrt(0.5f);
  // A quaternion holds the half angle: sin 45 = cos 45 = sqrt(0.5) makes a turn of 90 degrees
  // about z.
  plane.system.orientation = {0.0f, 0.0f, h, h};
  plane.system.origin = {10.0f, 0.0f, 0.0f, 0.0f};
  plane.system.spawnAll();
  const Particle& p = plane.system.particles[0];
  EXPECT_NEAR(p.velocity.x, -2.0f, 1e-5f);
  EXPECT_NEAR(p.velocity.y, 0.0f, 1e-5f);
  // The origin is added after the turn. Turned along with the particle, its 10 would end up on y.
  EXPECT_NEAR(p.position.x, 10.0f, 1e-5f);
}

TEST(ParticleSystem, NeighboursExpiringTogetherLeaveOneFrameApart) {
  TestSystem dust(shell(1.0f), 1000.0f, 1.0f, 10);
  // The first frame only advances the clock. The second has 0.0025 s to pay for, which at 1000 a
  // second gives particles at 0.001 and 0.002.
  dust.step(0.0025f, 2);
  ASSERT_EQ(dust.system.liveCount, 2);
  dust.system.particles[0].life = 0.0f;
  dust.system.particles[1].life = 0.0f;
  // With emission off, freed slots stay empty and liveCount shows the removals alone.
  dust.system.emitting = false;
  dust.step(0.01f);
  EXPECT_EQ(dust.system.liveCount, 1);
  EXPECT_EQ(dust.system.particles[0].life, 0.0f);  // slid down, neither moved nor aged
  dust.step(0.01f);
  EXPECT_EQ(dust.system.liveCount, 0);
}

TEST(ParticleSystem, NotEmittingFreezesTheClocksButParticlesStillAge) {
  TestSystem dust(shell(1.0f), 100.0f, 1.0f, 10);
  dust.step(0.05f, 2);
  // The count is stored rather than written out, because 0.05 s at intervals of 0.01 s may give
  // four or five particles depending on float rounding.
  const int live = dust.system.liveCount;
  dust.system.emitting = false;
  const float elapsed = dust.system.elapsedTime;
  const float life = dust.system.particles[0].life;
  dust.step(0.05f, 3);
  EXPECT_EQ(dust.system.liveCount, live);
  EXPECT_EQ(dust.system.elapsedTime, elapsed);
  EXPECT_NEAR(dust.system.particles[0].life, life - 0.15f, 1e-5f);
}

TEST(ParticleSystem, BacklogAtTheCapIsEmittedAsSlotsFree) {
  TestSystem dust(shell(1.0f), 100.0f, 100.0f, 5);
  // By the third frame 1 s has been paid for, so 100 particles are due but only 4 fit. The rest
  // remain as the gap between elapsedTime and emittedTime.
  dust.step(0.5f, 3);
  EXPECT_EQ(dust.system.liveCount, 4);
  for (int i = 0; i < 3; ++i) dust.system.particles[static_cast<std::size_t>(i)].life = -1.0f;
  const float emitted = dust.system.emittedTime;
  // Slots 0 and 2 go now (slot 1's record slides into 0 and waits a frame); both are refilled at once.
  dust.step(0.0f);
  EXPECT_EQ(dust.system.liveCount, 4);
  EXPECT_NEAR(dust.system.emittedTime, emitted + 2.0f * 0.01f, 1e-5f);
}

TEST(ParticleSystem, StaticSystemsOnlySortAndUpload) {
  int calls = 0;
  TestSystem cloud(shell(1.0f), 0.0f, 1.0f, 50, true);
  cloud.system.callbackContext = &calls;
  cloud.system.particleCallback = [](void* context, Particle*) { ++*static_cast<int*>(context); };
  cloud.system.depthSorted = true;
  const Vector4 before = cloud.system.particles[0].position;
  // Uploads are counted from here, so any made while the system was set up do not matter.
  const int uploads = cloud.renderer->uploads;
  cloud.step(0.1f, 2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(cloud.renderer->uploads, uploads + 2);
  // Larger z comes first, which for a view along +z is back to front, the order blending needs.
  for (std::size_t i = 1; i < cloud.system.particles.size(); ++i) {
    EXPECT_GE(cloud.system.particles[i - 1].position.z, cloud.system.particles[i].position.z);
  }
  // Sorting moves the records between slots, so the former first particle is searched for. Finding
  // its exact x and z shows that static particles do not move.
  bool found = false;
  for (const Particle& p : cloud.system.particles) found = found || (p.position.x == before.x && p.position.z == before.z);
  EXPECT_TRUE(found);
}

TEST(ParticleSystem, CallbackAndGravityRunForLiveParticles) {
  int calls = 0;
  TestSystem dust(std::make_unique<PlaneEmitter>(), 1000.0f, 10.0f, 3);
  dust.system.spawnParams.gravity = 10.0f;
  dust.system.callbackContext = &calls;
  dust.system.particleCallback = [](void* context, Particle*) { ++*static_cast<int*>(context); };
  // Far more than two particles are due in the second frame, but three slots allow only two live
  // ones. The first frame has none, so two callbacks mean one per particle.
  dust.step(0.01f, 2);
  ASSERT_EQ(dust.system.liveCount, 2);
  EXPECT_EQ(calls, 2);
  EXPECT_NEAR(dust.system.particles[0].velocity.y, 2.0f - 10.0f * 0.01f, 1e-5f);
}

TEST(Quaternion, IdentityAndQuarterTurn) {
  const Matrix4 identity = quaternionRotation({0, 0, 0, 1});
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_FLOAT_EQ(identity.m[i][j], i == j ? 1.0f : 0.0f);
  const float h = std::sqrt(0.5f);
  // A quarter turn about y, compared with the matrix library's own, pins the direction of rotation
  // as well as its size.
  const Matrix4 turn = quaternionRotation({0, h, 0, h});
  const Matrix4 expected = Matrix4::rotationY(3.14159265f / 2.0f);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(turn.m[i][j], expected.m[i][j], 1e-6f);
}

TEST(Quaternion, FromARotationGivesTheUnitQuaternionOfThatRotation) {
  // Small turns and near half turns about each axis, where each of w, x, y and z is the largest.
  const Matrix4 rotations[] = {
      Matrix4::identity(),
      Matrix4::rotationX(0.4f) * Matrix4::rotationY(-1.1f) * Matrix4::rotationZ(2.0f),
      Matrix4::rotationX(3.1f),
      Matrix4::rotationY(-3.1f) * Matrix4::rotationZ(0.05f),
      Matrix4::rotationZ(3.13f) * Matrix4::rotationX(0.1f),
      Matrix4::rotationY(3.14159265f),
  };
  for (std::size_t r = 0; r < std::size(rotations); ++r) {
    const Vector4 q = quaternionFromRotation(rotations[r]);
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f) << "rotation " << r;
    // q and -q describe the same rotation; a w that is not negative settles which one is returned.
    // For half turns w is close to 0.
    EXPECT_GE(q.w, 0.0f) << "rotation " << r;
    // Converting back compares the rotations themselves, so no expected quaternions need to be
    // written out, and a wrong sign in x, y or z would show.
    const Matrix4 back = quaternionRotation(q);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_NEAR(back.m[i][j], rotations[r].m[i][j], 2e-5f) << "rotation " << r;
  }
}

}  // namespace
