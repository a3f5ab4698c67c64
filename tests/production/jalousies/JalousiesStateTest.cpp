// The scene's state: what init builds, the ring field, the events, the lamp's relaxation, the
// particles and the VHS timing.

#include "engine/Geometry.h"
#include "engine/GpuResource.h"
#include "engine/Random.h"
#include "engine/Shader.h"
#include "production/ScenePasses.h"
#include "tests/production/jalousies/JalousiesFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

struct Point {
  double x, y, z;
};

// The nested sine field of one ring point, in double precision.
Point fieldPoint(int ring, int point, double sceneTime) {
  // The bending sines all add this same phase, which runs at half the scene time: scene second 2
  // gives h = 1.
  const double h = sceneTime * 0.5;
  // Sixty rings share half a turn, 3 degrees apart. Ring 0 has s = 0, so all its points fall on
  // one spot; ring 30 has the full radius of 6.
  const double theta = ring * M_PI / 60.0;
  const double r = 6.0 * std::cos(theta);
  const double s = 6.0 * std::sin(theta);
  const double b = std::sin(0.4 * r + h);
  // 150 steps make one turn, so points 150 and 300 land on point 0 again and point 151 on point 1.
  const double phi = point * 2.0 * M_PI / 150.0;
  const double a0 = s * std::sin(phi), b0 = s * std::cos(phi) + b, c0 = r;
  // These steps feed one another: b1 reads c1, c2 reads a1 and a2 reads b1. Taking them all from
  // a0, b0 and c0 would give other positions.
  const double c1 = c0 + std::sin(0.4 * a0 + h);
  const double a1 = a0 + std::sin(0.4 * b0 + h);
  const double b1 = b0 + 0.8 * std::sin(0.8 * c1 + h);
  const double c2 = c1 + 0.8 * std::sin(0.8 * a1 + h);
  const double a2 = a1 + 0.8 * std::sin(0.8 * b1 + h);
  // x is named because z needs it finished, while y needs a2 before its last term is added.
  const double x = b1 + 0.2 * std::sin(c2 + h);
  return {x, c2 + 0.2 * std::sin(a2 + h), a2 + 0.2 * std::sin(x + h)};
}

// Float evaluation through nested sines of arguments up to about 10.
constexpr double kFieldTolerance = 2e-5;

void expectField(const Jalousies& scene, double sceneTime) {
  // The pairs reach the first and last rings and points past one turn (151, 222, 300), so the
  // repeated stretch of a ring is checked too.
  const int cases[][2] = {{0, 0}, {0, 151}, {17, 45}, {30, 150}, {44, 222}, {59, 300}};
  for (const auto& [ring, point] : cases) {
    SCOPED_TRACE(testing::Message() << "ring " << ring << " point " << point << " at " << sceneTime << " s");
    const RingVertex& vertex = scene.ringVertices[static_cast<std::size_t>(ring) * kRingPoints + point];
    const Point expected = fieldPoint(ring, point, sceneTime);
    EXPECT_NEAR(vertex.position[0], expected.x, kFieldTolerance);
    EXPECT_NEAR(vertex.position[1], expected.y, kFieldTolerance);
    EXPECT_NEAR(vertex.position[2], expected.z, kFieldTolerance);
    for (float n : vertex.normal) EXPECT_EQ(n, 0.0f);
  }
}

// Index and eye are checked separately, since the index could change without the camera moving.
// The eye must hold the preset's floats exactly; w is not compared.
void expectEye(const Jalousies& scene, int preset) {
  const Vector4& eye = kJalousiesPresets[static_cast<std::size_t>(preset)].eye;
  EXPECT_EQ(scene.presetIndex, preset);
  EXPECT_EQ(scene.camera.eye.x, eye.x);
  EXPECT_EQ(scene.camera.eye.y, eye.y);
  EXPECT_EQ(scene.camera.eye.z, eye.z);
}

TEST_F(JalousiesTest, InitBuildsTheRingsTheLampTheLightAndTheParticlesAndDrawsNoRandomNumbers) {
  // A second scene is built and initialised between two readings of the generator's state, so
  // equal readings show that init left the generator as it found it.
  const std::uint32_t before = randomState();
  Jalousies other(screen(), adapter(), context());
  other.init();
  EXPECT_EQ(randomState(), before);
  other.release();

  const Geometry& rings = *scene->ringGeometry;
  EXPECT_EQ(rings.vertexCount, kRingVertexCount);
  EXPECT_EQ(rings.indexCount, kRingIndexCount);
  EXPECT_EQ(rings.topology, D3D11_PRIMITIVE_TOPOLOGY_LINELIST_ADJ);
  EXPECT_EQ(rings.indexFormat, DXGI_FORMAT_R32_UINT);
  EXPECT_EQ(rings.vertexResources[0]->desc.flags, 0x304u);
  EXPECT_EQ(rings.indexResource->desc.flags, 0x102u);
  EXPECT_EQ(rings.format, adapter()->defaultFormats[1].get());
  const Geometry& lamp = *scene->lampGeometry;
  EXPECT_EQ(lamp.indexFormat, DXGI_FORMAT_R16_UINT);
  // Each direction has one vertex more than it has segments: 17 * 17 = 289.
  EXPECT_EQ(lamp.vertexCount, 289u);  // 16 segments
  EXPECT_NE(scene->ringShader->stage(ShaderStageKind::Geometry), nullptr);
  EXPECT_EQ(scene->lampShader->stage(ShaderStageKind::Geometry), nullptr);

  EXPECT_EQ(scene->hdrTarget->desc.flags, 0x10009u);
  EXPECT_EQ(scene->hdrTarget->desc.format, 0x50304u);
  EXPECT_EQ(scene->hdrTarget->desc.width, width());

  ASSERT_EQ(scene->lightSet.pointLights.size(), 1u);
  const PointLight& light = *scene->lightSet.pointLights[0];
  EXPECT_EQ(light.radius, 200.0f);
  EXPECT_EQ(light.brightness, 2000.0f);
  EXPECT_EQ(light.color.x, 1.0f);
  EXPECT_TRUE(light.enabled);

  EXPECT_EQ(scene->particles.particles.size(), 2000u);
  EXPECT_EQ(scene->particles.liveCount, 0);
  EXPECT_EQ(scene->particles.spawnParams.rate, 200.0f);
  EXPECT_EQ(scene->particles.particleCallback, &Jalousies::animateParticle);

  EXPECT_EQ(scene->skyBox.color.x, 1.0f);
  EXPECT_EQ(scene->skyBox.color.y, 0.2f);
  EXPECT_EQ(scene->skyBox.color.z, 0.1f);
  EXPECT_EQ(scene->presets.size(), 5u);
  expectEye(*scene, 0);
  EXPECT_EQ(scene->vhsStrength, 0.0f);
  EXPECT_EQ(scene->freeCamera.pitch, 1.5707964f);
  EXPECT_EQ(scene->imageLighting.bloomRadius, 50.0f);
}

TEST_F(JalousiesTest, TheRingsFollowTheFieldAtZeroAndTwoSecondsAndEachClosesOnItself) {
  expectField(*scene, 0.0);
  // Point 150 comes back round to point 0.
  for (std::size_t ring : {0u, 29u, 59u}) {
    const RingVertex* points = &scene->ringVertices[ring * kRingPoints];
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(points[150].position[c], points[0].position[c], 1e-4f);
  }
  const float before = scene->ringVertices[4000].position[0];
  updateAt(2.0);
  expectField(*scene, 2.0);
  // Vertex 4000 is point 87 of ring 13 (13 * 301 + 87). Its stored position has to move, which
  // shows that the update rewrites the array init filled.
  EXPECT_GT(std::abs(scene->ringVertices[4000].position[0] - before), 0.01f);
}

TEST_F(JalousiesTest, EachSegmentIndexesFourConsecutivePointsOfItsRing) {
  const std::vector<std::uint32_t> indices = ringSegmentIndices();
  ASSERT_EQ(indices.size(), 36000u);
  const std::uint32_t cases[][2] = {{0, 0}, {0, 149}, {1, 0}, {30, 75}, {59, 149}};
  for (const auto& [ring, segment] : cases) {
    // Segments lie ring after ring, 150 to a ring and four indices each. Ring 30, segment 75
    // starts at (30 * 150 + 75) * 4 = 18300 and holds vertices 9105 to 9108.
    const std::size_t at = (ring * kRingSegments + segment) * kIndicesPerSegment;
    for (std::uint32_t c = 0; c < 4; ++c) EXPECT_EQ(indices[at + c], ring * 301 + segment + c);
  }
  // The last segment runs from point 149 to 152. With adjacency the middle pair, 150 and 151, is
  // the line and the outer two are its neighbours, so a ring needs points beyond its closing point
  // 150.
  EXPECT_EQ(indices.back(), 59u * 301 + 152);
  EXPECT_LT(*std::max_element(indices.begin(), indices.end()), kRingVertexCount);
}

TEST_F(JalousiesTest, CamCutsToThePresetOfItsCountAndBlyskFlashesTheLampIndependently) {
  // The fifth cut returns to preset 1, not 0, and the sixth stays there. A plain wrap over four
  // presets would give 2 on the sixth.
  const int expectedPresets[] = {1, 2, 3, 4, 1, 1};
  for (int cut = 0; cut < 6; ++cut) {
    SCOPED_TRACE(testing::Message() << "CAM " << cut + 1);
    send("CAM");
    EXPECT_EQ(jalousiesCamCount, cut + 1);
    expectEye(*scene, expectedPresets[cut]);
  }
  EXPECT_EQ(jalousiesFlashCount, 0);

  for (int flash = 1; flash <= 2; ++flash) {
    send("BLYSK");
    EXPECT_EQ(jalousiesFlashCount, flash);
    // No update runs between the two flashes, so nothing relaxes: the second expects 4000 while
    // the colour stays that of a single flash.
    EXPECT_EQ(jalousiesLampBrightness, 2000.0f * flash);
    EXPECT_EQ(jalousiesLightColour.x, 1.0f);
    EXPECT_EQ(jalousiesLightColour.z, 0.8f);
    EXPECT_EQ(jalousiesLightColour.w, 1.0f);
  }
  EXPECT_EQ(jalousiesCamCount, 6);
  expectEye(*scene, 1);

  send("Kalejdoskop");  // a section name is no instant event of this scene
  expectEye(*scene, 1);
  // Here the event begins as a timeline section. An unrelated name must leave the camera alone,
  // while the scene's own section name puts it back on preset 0.
  TimelineEvent other{0.0, 1.0, "Gostek", true, false, false};
  scene->onEventBegin(other);
  expectEye(*scene, 1);
  TimelineEvent section{0.0, 1.0, "Kalejdoskop", true, false, false};
  scene->onEventBegin(section);
  expectEye(*scene, 0);
}

TEST_F(JalousiesTest, AFlashRelaxesTowardRestAndALongFrameStopsThere) {
  send("BLYSK");
  updateAt(1.0 / 60.0);
  // The blend factor is twice the frame length. One sixtieth of a second covers 1/30 of the way to
  // rest, taking the brightness from 2000 to about 1956.67.
  EXPECT_NEAR(jalousiesLampBrightness, 2000.0 + (2.0 / 60.0) * (700.0 - 2000.0), 1e-3);
  EXPECT_NEAR(jalousiesLightColour.z, 0.8 + (2.0 / 60.0) * (0.3 - 0.8), 1e-6);
  EXPECT_NEAR(jalousiesLightColour.x, 1.0 + (2.0 / 60.0) * (0.6 - 1.0), 1e-6);
  const PointLight& light = *scene->lightSet.pointLights[0];
  EXPECT_EQ(light.brightness, jalousiesLampBrightness);
  EXPECT_EQ(light.color.z, jalousiesLightColour.z);

  // Frames of half a second or more land on the rest values, never beyond.
  for (double delta : {0.5, 0.75, 3.0}) {
    SCOPED_TRACE(testing::Message() << "frame of " << delta << " s");
    send("BLYSK");
    updateAt(1.0, delta);
    EXPECT_EQ(jalousiesLampBrightness, 700.0f);
    EXPECT_EQ(jalousiesLightColour.x, 0.6f);
    EXPECT_EQ(jalousiesLightColour.z, 0.3f);
  }
}

TEST_F(JalousiesTest, ParticlesLeaveTheLampShellAtFullSizeInItsColourAndShrinkWithLife) {
  send("BLYSK");
  double time = 0.0;
  while (scene->particles.liveCount == 0) updateAt(time += kFrame);
  const Particle& first = scene->particles.particles[0];
  const float life = first.life;
  EXPECT_NEAR(life, 1.5f - kFrame, 1e-6);
  // The size comes from the life before this frame's ageing: life already reads 1.5 less one
  // frame, but the size is still 0.99 * 1.5 + 0.01 = 1.495.
  EXPECT_NEAR(first.size, 0.99f * 1.5f + 0.01f, 1e-6);  // not the 0.4 it was spawned with
  EXPECT_EQ(first.color.x, jalousiesLightColour.x);
  EXPECT_EQ(first.color.z, jalousiesLightColour.z);
  EXPECT_EQ(first.color.w, 1.0f);
  const Vector4 offset = first.position - jalousiesLampPosition;
  const float distance = std::sqrt(dot3(offset, offset));
  EXPECT_GE(distance, 0.8f);
  // Beyond the outer radius of 1.0 the bound allows one frame of travel at 0.5 units a second, as
  // the particle may already have moved.
  EXPECT_LE(distance, 1.0f + 0.5f * static_cast<float>(kFrame));

  // The oldest particle sits in slot 0 until it dies; its last size is about 0.01.
  float lastSize = first.size;
  // Stopping with at most one frame of life left keeps the same particle in slot 0, so sizes of
  // two different particles are never compared.
  while (scene->particles.particles[0].life > kFrame) {
    updateAt(time += kFrame);
    EXPECT_LT(scene->particles.particles[0].size, lastSize);
    lastSize = scene->particles.particles[0].size;
  }
  // The last size was set from a life one frame longer than the one left, so from at most two
  // frames; hence the tolerance of 0.99 * 2 * kFrame.
  EXPECT_NEAR(lastSize, 0.01f, 0.99f * 2.0f * static_cast<float>(kFrame));
  // 200 particles a second living 1.5 s settle near 300 alive; 250 leaves room for the start.
  EXPECT_GT(scene->particles.liveCount, 250);
}

TEST_F(JalousiesTest, TheVhsDistortionStartsAfterTwentyPointSevenSecondsAndItsDesyncFallsFiveTimesASecond) {
  struct Case {
    double sceneTime;
    float strength;
    float desync;
  };
  // The start is strict: at 20.70008 itself the strength is still 0. The desync is one minus the
  // fraction of 5t: 20.75 is about 0.05 s in, 5t is 0.25, and 0.75 remains.
  const Case cases[] = {{0.0, 0.0f, 0.0f},     {20.7, 0.0f, 0.0f},  {20.70008, 0.0f, 0.0f},
                        {20.75, 1.0f, 0.75f},  {20.8, 1.0f, 0.5f},  {20.85, 1.0f, 0.25f},
                        {21.0, 1.0f, 0.5f},    {21.9, 1.0f, 0.0f},  {1.0e6, 1.0f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scene time " << c.sceneTime);
    updateAt(c.sceneTime);
    EXPECT_EQ(scene->vhsStrength, c.strength);
    const double t = static_cast<float>(c.sceneTime) - 20.70008f;
    // Floats near a million lie 0.0625 apart, and five cycles a second magnify that rounding, so
    // late times get the wide tolerance. Times up to the start get it too.
    EXPECT_NEAR(scene->vhsDesync, c.desync, t > 0 && t < 2 ? 1e-3 : 1e-1);
    EXPECT_GE(scene->vhsDesync, 0.0f);
    EXPECT_LT(scene->vhsDesync, 1.0f);
    const PostEffectEntry vhs = Jalousies::postChain(scene->vhsStrength, scene->vhsDesync).back();
    EXPECT_EQ(vhs.type, PostEffectType::Vhs);
    EXPECT_EQ(vhs.param1, scene->vhsStrength);
    EXPECT_EQ(vhs.param2, scene->vhsDesync);
  }
}

TEST_F(JalousiesTest, ThePostChainHasItsSevenEntriesInOrder) {
  const auto chain = Jalousies::postChain(0.0f, 0.0f);
  const PostEffectType order[] = {PostEffectType::Ssao,       PostEffectType::DepthOfField, PostEffectType::ToneMapping,
                                  PostEffectType::Fxaa,       PostEffectType::ColorGrade,   PostEffectType::Grain,
                                  PostEffectType::Vhs};
  for (std::size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(chain[i].type, order[i]);
  EXPECT_EQ(chain[0].param1, defaultPostEntry(PostEffectType::Ssao).param1);
  EXPECT_EQ(chain[1].param1, 0.77f);
  EXPECT_EQ(chain[1].param2, 24.0f);
  EXPECT_EQ(chain[1].param3, 0.2f);
  EXPECT_EQ(chain[1].param4, 0.0f);
  EXPECT_EQ(chain[6].param1, 0.0f);
  // At zero strength the VHS entry stays in the chain with zero parameters; it is not dropped.
  EXPECT_EQ(chain[6].param2, 0.0f);
}

TEST_F(JalousiesTest, CStepsThroughThePresetsAndTheMouseOnlySteersTheFreeCamera) {
  for (int step = 1; step <= 5; ++step) {
    scene->onKey({KeyC, 1});
    // The key's cycle includes preset 0, so the fifth press wraps to it, unlike the CAM events.
    expectEye(*scene, step % 5);
  }
  scene->onKey({KeyC, 0});
  expectEye(*scene, 0);
  const float pitch = scene->freeCamera.pitch;
  scene->onMouse({MouseButtonRight, MouseButtonRight, width(), height()});
  EXPECT_GT(scene->freeCamera.pitch, pitch);
  expectEye(*scene, 0);
}

TEST_F(JalousiesTest, ReleaseFreesWhatInitMadeAndCanBeFollowedByTheDestructor) {
  scene->release();
  EXPECT_EQ(scene->lampShader, nullptr);
  EXPECT_EQ(scene->ringShader, nullptr);
  EXPECT_EQ(scene->hdrTarget, nullptr);
  EXPECT_EQ(scene->lampGeometry, nullptr);
  EXPECT_EQ(scene->ringGeometry, nullptr);
  EXPECT_EQ(scene->ringVertices, nullptr);
}

}  // namespace
