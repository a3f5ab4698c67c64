// The Crystals scene's set-up, update and frame, against its own fields.

#include "engine/Geometry.h"
#include "engine/GpuResource.h"
#include "engine/Timer.h"
#include "production/crystals/CrystalsPathKnots.h"
#include "production/crystals/RippleSurface.h"
#include "tests/production/crystals/CrystalsFixture.h"
#include "toolkit/Mesh.h"
#include "toolkit/MeshCache.h"
#include "toolkit/PostStack.h"

#include <algorithm>
#include <cmath>

namespace {

// Checks one scene object from outside: its fields after construction and after init, the GPU
// buffers read back, the poses at hand-picked times, the post entries a frame leaves, and what
// release clears. Most tests use the fixture's scene and move it with updateAt, or with frameAt
// where uploads and queued effects matter. The random generator is shared by the whole program, so
// the tests that depend on it disturb it on purpose or compare its final state with a replay from
// a known seed. Expected values are written out or worked out here wherever the scene's own result
// would prove nothing.
constexpr float kClose = 1e-4f;

// Compares w as well, so expected points and directions must carry the scene's w of zero. A
// tolerance of 0 asks for equal values, which is used where a number should be copied or held
// rather than computed again.
void expectNear(const Vector4& actual, const Vector4& expected, float tolerance = kClose) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
  EXPECT_NEAR(actual.w, expected.w, tolerance);
}

}  // namespace

using CrystalsScene = CrystalsFixture;

// Only the constructor runs here, so these are the values init starts from. Bloom is still on at
// this point; after init it is off, as the lights test checks.
TEST_F(CrystalsScene, TheConstructorLoadsNothing) {
  const Crystals fresh(screen(), adapter(), context());
  EXPECT_EQ(fresh.freeCamera.yaw, 0.0f);
  // A quarter turn, pi / 2 as a float; the mouse test adds its movement to this same start value.
  EXPECT_EQ(fresh.freeCamera.pitch, 1.5707964f);
  EXPECT_TRUE(fresh.imageLighting.bloomEnabled);
  EXPECT_EQ(fresh.imageLighting.bloomIntensity, 0.5f);
  EXPECT_EQ(fresh.imageLighting.bloomRadius, 50.0f);
  EXPECT_TRUE(fresh.attractors.empty());
  EXPECT_TRUE(fresh.lights.pointLights.empty());
  EXPECT_EQ(fresh.crystalNodeIndex, 0u);
  EXPECT_EQ(fresh.camera.nearPlane, 0.125f);
  EXPECT_EQ(fresh.camera.farPlane, 2048.0f);
  EXPECT_EQ(fresh.camera.fieldOfView, 45.0f);
  EXPECT_EQ(fresh.camera.kind, Camera::kPerspective);
  EXPECT_EQ(fresh.pathAnimator.positionController, nullptr);
  EXPECT_EQ(fresh.kaleidoscopeShader, nullptr);
  EXPECT_EQ(fresh.crystalNodes[0].geometry, nullptr);
  EXPECT_EQ(fresh.environmentTexture, nullptr);
}

TEST_F(CrystalsScene, InitEndsAtTheFieldSeedAfterTheFieldAndSwarmDraws) {
  // Wherever the generator stood before.
  for (int i = 0; i < 5; ++i) randomDraw();
  Crystals again(screen(), adapter(), context());
  again.init();
  // Five draws came first, so the states match only if init seeds the generator itself. One draw
  // more or less anywhere in init after that seed breaks the match. Either side may be evaluated
  // first, because randomStateAfter puts the generator back.
  EXPECT_EQ(randomState(), randomStateAfter(11311, Crystals::kCrystalFieldDraws + 2104));
  again.release();
}

TEST_F(CrystalsScene, BothInstanceBuffersStartWithTheRecordsOfTimeZero) {
  EXPECT_EQ(scene->instanceStride, 76u);
  EXPECT_EQ(scene->instanceCount, 10000);
  const std::vector<std::uint8_t> records = instanceRecords();
  // 10000 instances of 76 bytes each. Both buffers need this fill: the first frame writes buffer 0
  // alone, so buffer 1 still holds what init put there.
  EXPECT_EQ(records.size(), 760000u);
  EXPECT_EQ(instanceBuffer(0), records);
  EXPECT_EQ(instanceBuffer(1), records);
  for (const TransformNode& node : scene->crystalNodes) {
    const Geometry& geometry = *node.geometry;
    EXPECT_EQ(geometry.format, scene->instanceFormat.get());
    EXPECT_EQ(geometry.flags, 0x10300u);
    EXPECT_FALSE(geometry.indexed());
    // Without indices every three vertices make a triangle, so the count must divide by 3; the
    // bounds of 24 and 48 allow 8 to 16 triangles.
    EXPECT_EQ(geometry.vertexCount % 3, 0u);
    EXPECT_GE(geometry.vertexCount, 24u);
    EXPECT_LE(geometry.vertexCount, 48u);
  }
}

TEST_F(CrystalsScene, TheGroundObeliskAndSwarmBuffers) {
  const Geometry& grid = *scene->gridGeometry;
  EXPECT_EQ(grid.vertexCount, 10000u);
  // A square of 100 by 100 vertices has 99 x 99 = 9801 cells, and two triangles per cell take six
  // indices: 9801 x 6 = 58806.
  EXPECT_EQ(grid.indexCount, 58806u);
  EXPECT_EQ(grid.flags, 0x20300u);
  EXPECT_EQ(grid.indexFormat, DXGI_FORMAT_R32_UINT);
  for (const TransformNode& part : scene->obeliskParts) {
    EXPECT_GT(part.geometry->vertexCount, 0u);
    EXPECT_FALSE(part.geometry->indexed());
  }
  const Geometry& swarm = *scene->swarmGeometry;
  // Each of the 700 particles is one line with two ends, its trail and its position, hence 1400
  // vertices in a line list.
  EXPECT_EQ(swarm.vertexCount, 1400u);
  EXPECT_EQ(swarm.format, adapter()->defaultFormats[2].get());
  EXPECT_EQ(swarm.topology, D3D11_PRIMITIVE_TOPOLOGY_LINELIST);
}

TEST_F(CrystalsScene, TheObeliskStandsInTheGroundAtThePatchCorner) {
  const MeshLayer& layer = *loadMesh("obelisk.lwo")->layers[0];
  // The search starts at 0, so a mesh lying wholly above zero would leave foot at 0 with no point
  // equal to it, and the count at the end would fail the test.
  float foot = 0.0f;
  for (const MeshPoint& point : layer.points) foot = std::min(foot, point.y);
  int underGround = 0;
  for (const MeshPoint& point : layer.points) {
    const float x = point.x + Crystals::kObeliskPosition.x;
    const float z = point.z + Crystals::kObeliskPosition.z;
    // Foot points are found by exact comparison, which works because foot was copied from one of
    // these same floats. Points at or past the patch's edge have no ground to be compared with and
    // are skipped.
    if (point.y != foot || x >= kPatchHalf || z >= kPatchHalf) continue;
    EXPECT_LT(foot, rippleHeight(x, z)) << x << " " << z;
    ++underGround;
  }
  // Without this the test would pass when the filter had skipped every point.
  EXPECT_GT(underGround, 0);
}

TEST_F(CrystalsScene, TheCameraPathHasFiftyEightPointsPerCurve) {
  // The knots sit on every third point: 19 cubic pieces that share their ends need 3 x 19 + 1 = 58
  // points, with knot 19 on point 57. The size is asserted because the loop below indexes by it.
  ASSERT_EQ(scene->eyeCurve.size(), 58u);
  ASSERT_EQ(scene->targetCurve.size(), 58u);
  for (std::size_t k = 0; k < kCrystalsPathKnots.size(); ++k) {
    expectNear(scene->eyeCurve[3 * k], kCrystalsPathKnots[k].eye, 0.0f);
    expectNear(scene->targetCurve[3 * k], kCrystalsPathKnots[k].target, 0.0f);
  }
  // The loop compares the curve with the knot table, so an edit to the table would go unnoticed;
  // this literal pins the first knot itself.
  expectNear(scene->eyeCurve[0], {6.94711f, 1.54832f, -1.1778f, 0.0f}, 0.0f);
  // The animator holds plain pointers to the camera and controllers that the scene owns, so they
  // must stay in place for as long as it is used.
  EXPECT_EQ(scene->pathAnimator.camera, &scene->camera);
  EXPECT_EQ(scene->pathAnimator.positionController, scene->eyeController.get());
  EXPECT_EQ(scene->pathAnimator.targetController, scene->targetController.get());
  // Before the first update the camera stands where init put it.
  expectNear(scene->camera.eye, {0.0f, 2.0f, -8.0f, 0.0f});
  // From the eye at (0, 2, -8) the direction (-1, -2, 8) passes through (-1, 0, 0).
  expectNear(scene->camera.forward, normalize3({-1.0f, -2.0f, 8.0f, 0.0f}));
}

TEST_F(CrystalsScene, SixWhiteLightsAndTheSwarmAroundTheObelisk) {
  ASSERT_EQ(scene->lights.pointLights.size(), 6u);
  for (std::size_t i = 0; i < 6; ++i) {
    const PointLight& light = *scene->lights.pointLights[i];
    // The first five lights wait at the origin until an update moves them; the sixth already has
    // its final place.
    expectNear(light.position, i < 5 ? Vector4{} : Vector4{0.0f, 30.0f, 0.0f, 0.0f}, 0.0f);
    expectNear(light.color, {1.0f, 1.0f, 1.0f, 0.0f}, 0.0f);
    EXPECT_EQ(light.radius, 100.0f);
    EXPECT_EQ(light.brightness, 100.0f);
    EXPECT_TRUE(light.enabled);
  }
  EXPECT_FALSE(scene->imageLighting.bloomEnabled);
  expectNear(scene->swarmTransform->center, {5.0f, 1.0f, 5.0f, 0.0f}, 0.0f);
  EXPECT_EQ(scene->swarmGenerator->radius, 0.25f);
  EXPECT_EQ(scene->swarmTransform->orbitRadius, 0.2f);
  EXPECT_EQ(scene->swarmCubeSize, 0.09f);
  EXPECT_EQ(scene->swarmBlend, 0.95f);
  ASSERT_EQ(scene->attractors.size(), 1u);
  const Attractor& attractor = *scene->attractors.at(0);
  EXPECT_EQ(attractor.firstParticle, 0);
  EXPECT_EQ(attractor.particleCount, 700);
  EXPECT_EQ(attractor.transformProvider, scene->swarmTransform.get());
  EXPECT_EQ(attractor.positionGenerator, scene->swarmGenerator.get());
  // Placed: each particle a short step from its trail, about the obelisk.
  for (int k = 0; k < Crystals::kSwarmSize; ++k) {
    const AttractorParticle& particle = scene->swarmParticles[k];
    const Vector4 step = particle.position - particle.trail;
    // The step is at most 0.025; the extra 1e-6 only absorbs rounding in the subtraction and the
    // root.
    EXPECT_LE(std::sqrt(dot3(step, step)), 0.025f + 1e-6f);
    const Vector4 offset = particle.trail - Vector4{5.0f, 1.0f, 5.0f, 0.0f};
    // The generator's radius 0.25 and the orbit's 0.2 add up to 0.45, which leaves a little room
    // under this bound.
    EXPECT_LT(std::sqrt(dot3(offset, offset)), 0.5f);
  }
}

TEST_F(CrystalsScene, TheCameraFliesThePathOnceAndStopsShortOfItsEnd) {
  updateAt(0.0);
  expectNear(scene->camera.eye, kCrystalsPathKnots[0].eye);
  expectNear(scene->camera.forward, normalize3(kCrystalsPathKnots[0].target - kCrystalsPathKnots[0].eye));
  EXPECT_EQ(scene->eyeController->parameter, 0.0f);

  updateAt(46.244);
  // 46.244 s is a hair before the limit: the camera has all but stopped.
  EXPECT_NEAR(scene->eyeController->parameter, 0.999f, 1e-5f);
  const Vector4 atLimit = scene->camera.eye;
  // Uncapped, 46.25 s would give 0.99913, so the exact 0.999 shows that the cap holds the value.
  updateAt(46.25);
  EXPECT_EQ(scene->eyeController->parameter, 0.999f);
  EXPECT_EQ(scene->targetController->parameter, 0.999f);
  const Vector4 still = scene->camera.eye;
  expectNear(atLimit, still, 1e-3f);
  const Vector4 last = kCrystalsPathKnots.back().eye;
  const Vector4 shortOfEnd = last - still;
  // Above zero shows that the camera stops before the last knot; the next bound keeps the gap
  // small.
  EXPECT_GT(std::sqrt(dot3(shortOfEnd, shortOfEnd)), 0.0f);
  EXPECT_LT(std::sqrt(dot3(shortOfEnd, shortOfEnd)), 0.1f);
  // Uncapped, these times would give about 0.99999 and 1.08, one just inside the curve's end and
  // one beyond it. The eye must not move at all for either.
  for (double t : {46.29, 50.0}) {
    updateAt(t);
    expectNear(scene->camera.eye, still, 0.0f);
  }
}

TEST_F(CrystalsScene, TheSwarmCirclesRisesThenLeadsTheCamera) {
  const struct {
    double time;
    Vector4 centre;
  } fixed[] = {{0.0, {5, 1, 5, 0}}, {2.5, {5, 1, 5, 0}}, {10.0, {5, 4.3699f, 5, 0}}, {18.0, {5, 7.99918f, 5, 0}}};
  for (const auto& c : fixed) {
    updateAt(c.time);
    expectNear(scene->swarmTransform->center, c.centre);
  }
  EXPECT_NEAR(scene->eyeController->parameter, 18.0f * 0.021602776f, 1e-6f);
  // Going back from 18 s to 10 s must give the value for 10 s, so the parameter comes from the
  // scene time and is not summed up frame by frame.
  updateAt(10.0);
  EXPECT_NEAR(scene->eyeController->parameter, 0.21602776f, 1e-6f);
  for (double t : {18.1, 30.0, 46.0}) {
    updateAt(t);
    // The expected centre uses the camera as this same update left it. The update must therefore
    // move the camera before it places the swarm, or the centre would lag by a whole step, here
    // from 10 s to 18.1 s.
    expectNear(scene->swarmTransform->center, scene->camera.eye + scene->camera.forward * 0.75f);
  }
}

TEST_F(CrystalsScene, FiveLightsCircleAtHeightTwentyAndOneStaysOverhead) {
  updateAt(0.0);
  // At time zero lights 0, 2 and 4 share one place and lights 1 and 3 another, so only the later
  // time can tell their paths apart.
  const Vector4 atStart[] = {{0, 20, -20, 0}, {0, 20, 20, 0}, {0, 20, -20, 0}, {0, 20, 20, 0}, {0, 20, -20, 0}};
  for (int i = 0; i < 5; ++i) expectNear(scene->lights.pointLights[i]->position, atStart[i]);

  updateAt(4.0);
  // The angle is 1.2 radians after 4 s. Light 0 is then at about x -18.64, z -7.25, while lights 2
  // and 3 turn at twice the rate and the other way in x. Light 4 mixes two rates, a in x and 1.5a
  // in z, so it leaves the circle.
  const float a = 4.0f * 0.3f;
  const Vector4 later[] = {{-20 * std::sin(a), 20, -20 * std::cos(a), 0},
                           {-20 * std::sin(a), 20, 20 * std::cos(a), 0},
                           {20 * std::sin(2 * a), 20, -20 * std::cos(2 * a), 0},
                           {20 * std::sin(2 * a), 20, 20 * std::cos(2 * a), 0},
                           {-20 * std::sin(a), 20, -20 * std::cos(1.5f * a), 0},
                           {0, 30, 0, 0}};
  for (int i = 0; i < 6; ++i) expectNear(scene->lights.pointLights[i]->position, later[i]);
}

TEST_F(CrystalsScene, FramesDrawTheInstancesTheFrameBeforeUploaded) {
  const std::vector<std::uint8_t> initial = instanceRecords();
  frameAt(0.5);
  // The index names the buffer the next frame will write: the first frame fills buffer 0 and moves
  // it to 1, the second fills buffer 1 and moves it back to 0.
  EXPECT_EQ(scene->crystalNodeIndex, 1u);
  const std::vector<std::uint8_t> first = instanceRecords();
  // The records must really have changed, or the buffer comparisons below could not tell old from
  // new.
  EXPECT_NE(first, initial);
  EXPECT_EQ(instanceBuffer(0), first);
  EXPECT_EQ(instanceBuffer(1), initial);

  frameAt(0.5 + kFrame);
  EXPECT_EQ(scene->crystalNodeIndex, 0u);
  EXPECT_EQ(instanceBuffer(0), first);
  EXPECT_EQ(instanceBuffer(1), instanceRecords());
}

TEST_F(CrystalsScene, AFrameQueuesSevenPostEntriesAndEndsAtTheSwarmSeed) {
  PostStack& stack = PostStack::instance();
  PostEffectEntry marker;
  marker.type = PostEffectType::Vhs;
  marker.param1 = 123.0f;
  // Every slot gets a value the frame does not queue, so an entry left by an earlier test cannot
  // pass for a new one, and the first slot the frame leaves alone can be recognised.
  std::fill(stack.queue.begin(), stack.queue.end(), marker);

  frameAt(1.0);
  // The count is back to zero after the frame, but the entries stay in their slots, which is what
  // lets the loop below read them.
  EXPECT_EQ(stack.queueCount, 0);
  EXPECT_EQ(randomState(), randomStateAfter(12345, 2102));

  const struct {
    PostEffectType type;
    std::vector<float> parameters;
  } expected[] = {
      {PostEffectType::Ssao, {0.03f, 8.0f, 0.3f, 2.0f, 0.08f}},
      {PostEffectType::DepthOfField, {0.45f, 5.0f, 0.16071428f}},
      {PostEffectType::ToneMapping, {1.0f}},
      {PostEffectType::Fxaa, {}},
      {PostEffectType::BrightnessAccumulation, {40.0f, 0.05f, 0.7853982f, -0.7853982f}},
      {PostEffectType::Bloom, {0.5f, 2.0f, 1.5f, 1.0f, 1.0f, 50.0f}},
      {PostEffectType::ColorGrade, {}},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const PostEffectEntry& entry = stack.queue[i];
    EXPECT_EQ(entry.type, expected[i].type) << i;
    const float parameters[] = {entry.param1, entry.param2, entry.param3, entry.param4, entry.param5, entry.param6};
    // Only the listed parameters are compared, so Fxaa and ColorGrade are checked by type alone.
    for (std::size_t p = 0; p < expected[i].parameters.size(); ++p)
      EXPECT_NEAR(parameters[p], expected[i].parameters[p], 1e-6f) << i << " " << p;
  }
  // Slot 7 still holds the marker, so the frame queued exactly seven entries.
  EXPECT_EQ(stack.queue[7].type, PostEffectType::Vhs);
  EXPECT_EQ(stack.queue[7].param1, 123.0f);
}

TEST_F(CrystalsScene, TheSwarmSteersTowardTheSameTargetsFromTheSameState) {
  updateAt(3.0);
  // A copy by value, since stepSwarm changes the particles in place and the second run must begin
  // from the same state.
  std::vector<AttractorParticle> state(scene->swarmParticles.get(), scene->swarmParticles.get() + Crystals::kSwarmSize);
  // Trail then position, three floats each, is also the order of the vertex buffer: 700 x 2 x 3 =
  // 8400 floats.
  const auto positions = [&] {
    std::vector<float> values;
    for (int k = 0; k < Crystals::kSwarmSize; ++k)
      for (const Vector4& p : {scene->swarmParticles[k].trail, scene->swarmParticles[k].position})
        values.insert(values.end(), {p.x, p.y, p.z});
    return values;
  };
  scene->stepSwarm(3.0f);
  const std::vector<float> first = positions();
  EXPECT_EQ(readBuffer(*scene->swarmGeometry->vertexResources[0]).size(), first.size() * sizeof(float));
  std::vector<float> uploaded(first.size());
  const std::vector<std::uint8_t> bytes = readBuffer(*scene->swarmGeometry->vertexResources[0]);
  std::memcpy(uploaded.data(), bytes.data(), bytes.size());
  EXPECT_EQ(uploaded, first);

  std::copy(state.begin(), state.end(), scene->swarmParticles.get());
  // Moves the generator away from where the first step began, so equal results show that stepSwarm
  // does not depend on the state it finds.
  for (int i = 0; i < 321; ++i) randomDraw();
  scene->stepSwarm(3.0f);
  EXPECT_EQ(positions(), first);
}

TEST_F(CrystalsScene, TheMouseTurnsOnlyTheFreeCameraWhichThePathOverrides) {
  updateAt(5.0);
  const Vector4 eye = scene->camera.eye;
  const Vector4 forward = scene->camera.forward;
  scene->onMouse({MouseButtonRight, MouseButtonRight, width(), height()});
  EXPECT_NEAR(scene->freeCamera.yaw, 0.35f, 1e-6f);
  EXPECT_NEAR(scene->freeCamera.pitch, 1.5707964f + 0.35f, 1e-6f);
  // The same scene time again, so the path must give the identical pose; any influence of the free
  // camera would show at zero tolerance.
  updateAt(5.0);
  expectNear(scene->camera.eye, eye, 0.0f);
  expectNear(scene->camera.forward, forward, 0.0f);
}

TEST_F(CrystalsScene, ReleaseFreesWhatInitMade) {
  // Release clears the pointers below but leaves the crystal geometry and the attractor entry, as
  // the last two checks show.
  scene->release();
  EXPECT_EQ(scene->kaleidoscopeShader, nullptr);
  EXPECT_EQ(scene->gridShader, nullptr);
  EXPECT_EQ(scene->obeliskShader, nullptr);
  EXPECT_EQ(scene->hdrTarget, nullptr);
  EXPECT_EQ(scene->instanceFormat, nullptr);
  EXPECT_EQ(scene->gridGeometry, nullptr);
  EXPECT_EQ(scene->instanceData, nullptr);
  EXPECT_EQ(scene->eyeController, nullptr);
  EXPECT_EQ(scene->targetController, nullptr);
  EXPECT_EQ(scene->swarmShader, nullptr);
  EXPECT_EQ(scene->swarmGeometry, nullptr);
  EXPECT_EQ(scene->swarmParticles, nullptr);
  EXPECT_EQ(scene->swarmGenerator, nullptr);
  EXPECT_EQ(scene->swarmTransform, nullptr);
  // The destructor frees the rest; a second release finds nothing to free.
  EXPECT_NE(scene->crystalNodes[0].geometry, nullptr);
  EXPECT_EQ(scene->attractors.size(), 1u);
}
