#include "toolkit/AttractorManager.h"

#include "engine/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

float length3(const Vector4& v) {
  return std::sqrt(dot3(v, v));
}

// The swarm set-up the crystal scene uses.
struct Swarm {
  Swarm() {
    generator.radius = 0.25f;
    provider.rotationSpeed = {2.05f, 1.025f, 1.025f, 0.0f};
    provider.orbitFrequency = {1.0f, 1.0f, 1.0f, 0.0f};
    provider.orbitRadius = 0.2f;
    auto attractor = std::make_unique<Attractor>();
    attractor->setup(0, 700, &provider, &generator);
    manager.add(0, std::move(attractor));
  }

  SphereNoiseAttractorParticlePositionGenerator generator;
  RotatorAttractorTransformProvider provider;
  AttractorManager manager;
  std::vector<AttractorParticle> particles = std::vector<AttractorParticle>(700);
};

// Draws are counted by replay: seed, draw the expected number of values, note the state, then seed
// again and run the real call. Equal states mean equal counts.
TEST(Attractor, UpdateDrawsTwoPlusThreePerParticle) {
  Swarm swarm;
  seedRandom(12345);
  swarm.manager.placeParticles(swarm.particles.data());
  seedRandom(12345);
  // Placement takes 2 + 2 + 3 * 700 = 2104 draws.
  for (int i = 0; i < 2 + 2 + 3 * 700; ++i) randomDraw();
  const std::uint32_t afterPlacement = randomState();
  seedRandom(12345);
  swarm.manager.placeParticles(swarm.particles.data());
  EXPECT_EQ(randomState(), afterPlacement);

  // An update takes 2 + 3 * 700 = 2102 draws. The state is compared after the second update, so
  // the count must also hold for particles that have already moved.
  seedRandom(12345);
  swarm.manager.update(swarm.particles.data(), 1.0f, 1.0f / 60.0f, 0.5f, 0.95f);
  seedRandom(12345);
  for (int i = 0; i < 2 + 3 * 700; ++i) randomDraw();
  EXPECT_EQ(swarm.manager.attractors.size(), 1u);
  const std::uint32_t expected = randomState();
  seedRandom(12345);
  swarm.manager.update(swarm.particles.data(), 1.0f, 1.0f / 60.0f, 0.5f, 0.95f);
  EXPECT_EQ(randomState(), expected);
}

TEST(Attractor, ReseedingGivesSteadyTargets) {
  Swarm a, b;
  seedRandom(7);
  a.manager.placeParticles(a.particles.data());
  // Copied before either run, so both swarms start from identical particles and the results can be
  // compared exactly, without a tolerance.
  b.particles = a.particles;
  // Same seed before each update: both runs follow the same targets.
  for (int frame = 0; frame < 3; ++frame) {
    seedRandom(12345);
    a.manager.update(a.particles.data(), 0.5f, 0.02f, 0.3f, 0.95f);
  }
  for (int frame = 0; frame < 3; ++frame) {
    seedRandom(12345);
    b.manager.update(b.particles.data(), 0.5f, 0.02f, 0.3f, 0.95f);
  }
  for (int i = 0; i < 700; ++i) EXPECT_EQ(a.particles[i].position.x, b.particles[i].position.x);
}

TEST(Attractor, PlacementPutsPositionAShortStepFromTheTrail) {
  Swarm swarm;
  seedRandom(1);
  swarm.manager.placeParticles(swarm.particles.data());
  for (const AttractorParticle& p : swarm.particles) {
    const float gap = length3(p.position - p.trail);
    // The small extra term only absorbs rounding.
    EXPECT_LE(gap, 0.025f + 1e-6f);
    EXPECT_TRUE(std::isfinite(gap));
  }
}

// The first particle's placement worked out by hand from the same draws: rotation draws give the
// turn about y, then about x; the three point draws give the radius, the azimuth about z and the
// polar angle from z; the orbit axes have their own frequencies.
TEST(Attractor, PlacementTakesEachDrawForItsOwnAxis) {
  Swarm swarm;
  swarm.provider.orbitFrequency = {1.0f, 20.0f, 40.0f, 0.0f};
  swarm.provider.center = {1.0f, 2.0f, 3.0f, 0.0f};
  seedRandom(4242);
  swarm.manager.placeParticles(swarm.particles.data());

  seedRandom(4242);
  const auto draw = [] { return static_cast<float>(randomDraw() % 1000); };
  const auto turn = [&](float t) {
    const float aboutY = draw() + 1.025f * t;
    const float aboutX = draw() + 2.05f * t;
    return std::pair{aboutY, aboutX};
  };
  const auto place = [&](Vector4 p, std::pair<float, float> angles, float t) {
    const auto [b, a] = angles;
    // Row vector times RotY(b), then times RotX(a).
    const Vector4 y{p.x * std::cos(b) + p.z * std::sin(b), p.y, -p.x * std::sin(b) + p.z * std::cos(b), 0.0f};
    const Vector4 x{y.x, y.y * std::cos(a) - y.z * std::sin(a), y.y * std::sin(a) + y.z * std::cos(a), 0.0f};
    return x + Vector4{1.0f + 0.2f * std::cos(t), 2.0f + 0.2f * std::sin(20.0f * t), 3.0f + 0.2f * std::sin(40.0f * t), 0.0f};
  };
  const auto first = turn(0.0f);
  const auto second = turn(0.01f);
  const float r = 0.25f * std::pow(draw() / 1000.0f, 0.7f);
  const float theta = draw() / 1000.0f * 6.28f;
  const float phi = std::acos(draw() / 500.0f - 1.0f);
  const Vector4 local{r * std::cos(theta) * std::sin(phi), r * std::sin(theta) * std::sin(phi), r * std::cos(phi), 0.0f};
  const Vector4 early = place(local, first, 0.0f);
  const Vector4 change = place(local, second, 0.01f) - early;
  const Vector4 trail = early + change * 0.5f;
  const Vector4 position = trail + change * (std::min(length3(change), 0.025f) / length3(change));
  const AttractorParticle& placed = swarm.particles[0];
  EXPECT_NEAR(placed.trail.x, trail.x, 1e-4f);
  EXPECT_NEAR(placed.trail.y, trail.y, 1e-4f);
  EXPECT_NEAR(placed.trail.z, trail.z, 1e-4f);
  EXPECT_NEAR(placed.position.x, position.x, 1e-4f);
  EXPECT_NEAR(placed.position.y, position.y, 1e-4f);
  EXPECT_NEAR(placed.position.z, position.z, 1e-4f);
}

TEST(SteerAttractorParticle, FollowsTheBlendRules) {
  // The heading is position minus trail, so equal points have none. The step is dt * speed long,
  // but no longer than the distance to the target. In "opposite" the two directions cancel: 0.5 *
  // (+1) + 0.5 * (-1) = 0.
  struct Case {
    const char* name;
    Vector4 trail, position, target;
    float dt, blend, speed;
    Vector4 expectedPosition;
  };
  const Case cases[] = {
      // No heading: straight for the target, one speed step.
      {"no heading", {1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 10, 0}, 1.0f, 0.5f, 2.0f, {1, 0, 2, 0}},
      // Blend 0 keeps the heading (+x) although the target is along +z.
      {"blend 0", {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 10, 0}, 1.0f, 0.0f, 1.0f, {2, 0, 0, 0}},
      // Blend 1 goes straight at the target.
      {"blend 1", {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 10, 0}, 1.0f, 1.0f, 1.0f, {1, 0, 1, 0}},
      // A target closer than dt * speed: the step is the distance, and straight at it lands on it.
      {"lands", {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0.5f, 0, 0}, 1.0f, 0.0f, 3.0f, {0, 0.5f, 0, 0}},
      // Already on the target: stays, and stays finite.
      {"on target", {0, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 0, 0}, 1.0f, 0.5f, 1.0f, {0, 1, 0, 0}},
      // Heading exactly opposite the target with blend 0.5: zero direction, position unchanged.
      {"opposite", {-1, 0, 0, 0}, {0, 0, 0, 0}, {-5, 0, 0, 0}, 1.0f, 0.5f, 1.0f, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // The call changes both points in place, so it works on copies and the case keeps the old
    // values for the expected trail.
    Vector4 trail = c.trail, position = c.position;
    steerAttractorParticle(trail, position, c.target, c.dt, c.blend, c.speed);
    EXPECT_NEAR(position.x, c.expectedPosition.x, 1e-5f) << c.name;
    EXPECT_NEAR(position.y, c.expectedPosition.y, 1e-5f) << c.name;
    EXPECT_NEAR(position.z, c.expectedPosition.z, 1e-5f) << c.name;
    // The trail moves halfway to the position held before the step. In "blend 0" it goes from x =
    // 0 to 0.5, although the particle itself moves on to x = 2.
    const Vector4 expectedTrail = c.trail + (c.position - c.trail) * 0.5f;
    EXPECT_NEAR(trail.x, expectedTrail.x, 1e-6f) << c.name;
  }
}

// Records the order in which attractors run and on which range.
struct RecordingAttractor : Attractor {
  RecordingAttractor(std::vector<int>* log, int id) : log(log), id(id) {}
  // Writes its id into the first particle it is handed, which shows where its range begins as well
  // as that it ran.
  void update(AttractorParticle* particles, float, float, float, float) override {
    log->push_back(id);
    particles[0].position.x = static_cast<float>(id);
  }
  std::vector<int>* log;
  int id;
};

TEST(AttractorManager, RunsInAscendingIdOrderOnEachRangeAndKeepsTheFirstOfAnId) {
  std::vector<int> log;
  AttractorManager manager;
  auto second = std::make_unique<RecordingAttractor>(&log, 2);
  second->setup(10, 5, nullptr, nullptr);
  auto first = std::make_unique<RecordingAttractor>(&log, 1);
  first->setup(0, 10, nullptr, nullptr);
  const Attractor* kept = first.get();
  manager.add(2, std::move(second));
  manager.add(1, std::move(first));
  manager.add(1, std::make_unique<RecordingAttractor>(&log, 99));
  EXPECT_EQ(manager.attractors.at(1).get(), kept);

  std::vector<AttractorParticle> particles(15);
  manager.update(particles.data(), 0.0f, 0.0f, 0.0f, 0.0f);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  EXPECT_EQ(particles[0].position.x, 1.0f);
  EXPECT_EQ(particles[10].position.x, 2.0f);
}

}  // namespace
