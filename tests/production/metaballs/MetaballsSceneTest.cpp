// The Metaballs scene on the small headless screen: its set-up against the shared generator and
// the model, the frame's update, the cloud step and the capture cube, and what its passes leave
// in the G-buffer, the lit target and the cube.

#include "production/metaballs/Metaballs.h"

#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/Geometry.h"
#include "engine/Random.h"
#include "engine/RenderTargetSet.h"
#include "engine/Shader.h"
#include "production/ScenePasses.h"
#include "tests/production/SceneFixture.h"
#include "toolkit/MeshCache.h"
#include "tools/lwo2/LwoWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

constexpr std::uint32_t kSeed = 4242;

class MetaballsScene : public SceneFixture {
protected:
  static void SetUpTestSuite() {
    SceneFixture::SetUpTestSuite();
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }

  void SetUp() override {
    SceneFixture::SetUp();
    setClocks(0.0, 0.0, 0.0);
  }

  // A scene initialised from the generator state of kSeed.
  std::unique_ptr<Metaballs> initialisedScene() {
    seedRandom(kSeed);
    auto scene = std::make_unique<Metaballs>(screen(), adapter(), context());
    scene->init();
    return scene;
  }

  // The camera of the tests' pictures: from (0, 0, -3.5) at the origin.
  static void lookFromFront(Metaballs& scene) {
    scene.camera.lookAt({0, 0, -3.5f, 0}, {0, 0, 0, 0}, {0, 1, 0, 0});
    scene.camera.updateProjection(width(), height());
  }

  // The G-buffer cleared, the draw made into it, the view normal and depth of each pixel.
  std::vector<std::array<float, 4>> gBufferPicture(const std::function<void()>& draw) {
    bindGBufferPass(*context(), gBuffer(), screen()->depthBuffer.get(), 0);
    draw();
    context()->unbindTargets();
    return readHalf4(gBuffer().textures[1].get());
  }

  std::vector<std::array<float, 4>> surfacePicture(Metaballs& scene, const Metaballs::PiecePoses& poses, float t) {
    return gBufferPicture([&] { scene.drawSurface(poses, scene.camera.view(), t); });
  }

  static bool covered(const std::array<float, 4>& normalDepth) {
    return normalDepth[0] != 0.0f || normalDepth[1] != 0.0f || normalDepth[2] != 0.0f;
  }

  static int coveredCount(const std::vector<std::array<float, 4>>& picture) {
    return static_cast<int>(std::count_if(picture.begin(), picture.end(), covered));
  }

  // Every face of the cube cleared to the packed colour.
  static void paintCube(Metaballs& scene, std::uint32_t packedColor) {
    for (int face = 0; face < CubeCamera::kFaceCount; ++face) {
      context()->bindTargets(RenderTargetSet(kClearColor, packedColor, scene.cubeCamera.colorCube.get(), nullptr, face));
      context()->unbindTargets();
    }
  }

  // The cloud's first two particles side by side, 0.6 apart vertically, the rest where they were.
  static void placePair(Metaballs& scene, const Vector4& middle) {
    scene.cloud.particles[0].position = middle + Vector4{0, 0.3f, 0, 0};
    scene.cloud.particles[1].position = middle + Vector4{0, -0.3f, 0, 0};
  }

  // A folder with the data folders linked and meshes of its own, the working directory while the
  // guard lives.
  struct DataFolder {
    explicit DataFolder(const std::string& name) : path(fs::path(HALVANE_BINARY_DIR) / "metaballs-data" / name) {
      fs::remove_all(path);
      fs::create_directories(path / "data" / "meshes");
      for (const char* folder : {"binShaders", "shaders", "textures", "music"})
        fs::create_directory_symlink(fs::path(HALVANE_SOURCE_DIR) / "data" / folder, path / "data" / folder);
    }
    void enter() { fs::current_path(path); }
    ~DataFolder() { fs::current_path(HALVANE_SOURCE_DIR); }
    fs::path path;
  };
};

TEST_F(MetaballsScene, InitDrawsThePhasesThenTheCloudFromTheSharedGenerator) {
  const auto scene = initialisedScene();
  const std::uint32_t afterInit = randomState();

  seedRandom(kSeed);
  const float z = static_cast<float>(randomDraw()) / 32767.0f * 10.0f - 5.0f;
  const float y = static_cast<float>(randomDraw()) / 32767.0f * 10.0f - 5.0f;
  const float x = static_cast<float>(randomDraw()) / 32767.0f * 10.0f - 5.0f;
  EXPECT_EQ(metaballsPhaseTable[0][0], x);
  EXPECT_EQ(metaballsPhaseTable[0][1], y);
  EXPECT_EQ(metaballsPhaseTable[0][2], z);
  for (int i = 3; i < 12000; ++i) randomDraw();
  // Draws 12,001 to 12,006: the shell emitter's four, the colour, the size.
  SphereEmitter emitter;
  emitter.outerRadius = 60.0f;
  emitter.innerRadius = 10.0f;
  Particle first;
  const ParticleSpawnParams params;
  emitter.emit(&first, &params);
  randomDraw();
  randomDraw();
  // The init step saw no time pass: the first particle is where it was spawned.
  EXPECT_EQ(scene->cloud.particles[0].position.x, first.position.x);
  EXPECT_EQ(scene->cloud.particles[0].position.z, first.position.z);
  for (int i = 12006; i < 36000; ++i) randomDraw();
  EXPECT_EQ(afterInit, randomState());

  EXPECT_EQ(scene->cloud.liveCount, kCloudParticleCount);
  for (const Particle& p : scene->cloud.particles) {
    const float distance = std::sqrt(dot3(p.position, p.position));
    ASSERT_GE(distance, 10.0f - 1e-3f);
    ASSERT_LE(distance, 60.0f + 1e-3f);
    ASSERT_EQ(p.size, 0.1f);
  }
}

TEST_F(MetaballsScene, GridPointsRunFromMinusHalfInFiftiethsXFastest) {
  const auto scene = initialisedScene();
  struct Entry {
    int index;
    float x, y, z;
  };
  const Entry entries[] = {{0, -0.5f, -0.5f, -0.5f},
                           {1, -0.48f, -0.5f, -0.5f},
                           {50, -0.5f, -0.48f, -0.5f},
                           {2500, -0.5f, -0.5f, -0.48f},
                           {124999, 0.48f, 0.48f, 0.48f}};
  for (const Entry& e : entries) {
    EXPECT_FLOAT_EQ(metaballsGridPoints[e.index].x, e.x) << e.index;
    EXPECT_FLOAT_EQ(metaballsGridPoints[e.index].y, e.y) << e.index;
    EXPECT_FLOAT_EQ(metaballsGridPoints[e.index].z, e.z) << e.index;
  }
  EXPECT_EQ(scene->gridGeometry->vertexCount, static_cast<std::uint32_t>(kGridPointCount));
}

TEST_F(MetaballsScene, PiecesDriftTowardsTheirCentroidsAndCarryTheirMarkers) {
  const auto scene = initialisedScene();
  const Mesh& model = *loadMesh("blobotron3.lwo");
  for (int j = 0; j < kPieceCount; ++j) {
    ASSERT_NE(scene->pieces[j].geometry, nullptr);
    EXPECT_GT(scene->pieces[j].geometry->vertexCount, 0u);
    const Vector4 expected = pieceDirection(*model.layers[static_cast<std::size_t>(j)]);
    EXPECT_EQ(scene->pieceDirections[j].x, expected.x);
    EXPECT_EQ(scene->pieceDirections[j].z, expected.z);
    const MeshPoint& marker = model.layers[static_cast<std::size_t>(5 + j)]->points[0];
    EXPECT_EQ(scene->pieceMarkers[j].x, marker.x);
    EXPECT_EQ(scene->pieceMarkers[j].y, marker.y);
    EXPECT_EQ(scene->pieceMarkers[j].w, 1.0f);
    for (int k = 0; k < j; ++k) EXPECT_LT(dot3(scene->pieceDirections[j], scene->pieceDirections[k]), 0.9f);
  }
  // At the section's start every piece is in place and each centre is its marker over three.
  const Metaballs::PiecePoses start = scene->piecePoses(0.0f);
  for (int j = 0; j < kPieceCount; ++j) {
    EXPECT_FLOAT_EQ(start.centres[j].x, scene->pieceMarkers[j].x / 3.0f);
    EXPECT_FLOAT_EQ(start.centres[j].w, 1.0f / 3.0f);
  }
}

TEST_F(MetaballsScene, TheSurfaceProgramDeclaresEveryTableAtItsByteSize) {
  const auto scene = initialisedScene();
  struct Declared {
    int bindPoint;
    const char* name;
    std::int32_t size;
  };
  const Declared declared[] = {{0, "gPositions", 80},       {1, "a2fVertexOffset", 128},
                               {1, "a2fEdgeDirection", 192}, {1, "a2iEdgeConnection", 96},
                               {1, "aiCubeEdgeFlags", 1024}, {2, "a2iTriangleConnectionTable", 16384}};
  for (const Declared& d : declared) {
    const ConstantBuffer& constants = sceneConstants(*scene->marchingCubesShader, d.bindPoint);
    const auto variable = constants.variables.find(d.name);
    ASSERT_NE(variable, constants.variables.end()) << d.name;
    EXPECT_EQ(variable->second.size, d.size) << d.name;
  }
}

TEST_F(MetaballsScene, UpdateOrbitsTheEyeMovesFiveLightsAndFocusesAtTheEyesDistance) {
  const auto scene = initialisedScene();
  scene->pointBatch.points.push_back({1, 2, 3});
  scene->update();
  EXPECT_TRUE(scene->pointBatch.points.empty());
  EXPECT_EQ(scene->camera.eye.x, 0.0f);
  EXPECT_EQ(scene->camera.eye.y, 0.0f);
  EXPECT_EQ(scene->camera.eye.z, 3.5f);

  for (double t : {0.0, 4.0, 7.853982, 15.0, 21.0}) {
    setClocks(100.0, t, 0.0);
    scene->update();
    const float alpha = 0.2f * static_cast<float>(t);
    EXPECT_NEAR(std::sqrt(dot3(scene->camera.eye, scene->camera.eye)),
                std::sqrt(12.25f + std::sin(alpha) * std::sin(alpha)), 1e-5f)
        << t;
    for (int light = 0; light < kMovingLightCount; ++light) {
      const Vector4 expected = movingLightPosition(light, static_cast<float>(t));
      EXPECT_EQ(scene->lights.pointLights[static_cast<std::size_t>(light)]->position.x, expected.x);
      EXPECT_EQ(scene->lights.pointLights[static_cast<std::size_t>(light)]->position.z, expected.z);
    }
  }
  ASSERT_EQ(scene->lights.pointLights.size(), 6u);
  EXPECT_EQ(scene->lights.pointLights[5]->position.y, 30.0f);
  EXPECT_EQ(scene->lights.pointLights[5]->radius, 200.0f);

  constexpr float kFocusDistance = 3.6f;
  const auto chain = Metaballs::postChain(kFocusDistance);
  const PostEffectType types[] = {PostEffectType::Ssao, PostEffectType::DepthOfField, PostEffectType::ToneMapping,
                                  PostEffectType::ColorGrade, PostEffectType::Fxaa};
  for (std::size_t i = 0; i < Metaballs::kPostChainLength; ++i) EXPECT_EQ(chain[i].type, types[i]);
  const float occlusion[] = {0.1f, 1.2f, 0.02f, 1.0f, 0.008f, 0.0f};
  const float focus[] = {0.35f, kFocusDistance, 0.16071428f, 1.0f, 0.008f, 0.0f};
  const float* parameters[] = {occlusion, focus};
  for (int i = 0; i < 2; ++i) {
    const PostEffectEntry& e = chain[i];
    const float values[] = {e.param1, e.param2, e.param3, e.param4, e.param5, e.param6};
    for (int p = 0; p < 6; ++p) EXPECT_EQ(values[p], parameters[i][p]) << "entry " << i << " parameter " << p + 1;
  }
  EXPECT_EQ(chain[2].param1, 1.0f);
  EXPECT_EQ(chain[3].param1, 0.0f);
  EXPECT_EQ(chain[4].param1, 0.0f);
}

TEST_F(MetaballsScene, TheCloudDriftsOnTheGlobalClockAndEveryStepRebuildsLinesAndCapture) {
  const auto scene = initialisedScene();
  EXPECT_GT(metaballsLineVertexCount, 0) << "init's step writes the lines";
  EXPECT_LE(metaballsLineVertexCount, 2048);
  EXPECT_EQ(metaballsLineVertexCount % 2, 0);

  // No time passes: nothing moves, yet the lines and the cube are made again.
  const Vector4 before = scene->cloud.particles[7].position;
  const std::int32_t lines = metaballsLineVertexCount;
  paintCube(*scene, 0xFF00FFFF);
  setClocks(50.0, 3.0, 0.0);
  scene->update();
  EXPECT_EQ(scene->cloud.particles[7].position.x, before.x);
  EXPECT_EQ(scene->cloud.particles[7].position.y, before.y);
  EXPECT_EQ(metaballsLineVertexCount, lines);
  const auto face = readRgba8(scene->cubeCamera.colorCube.get());
  EXPECT_EQ(std::count(face.begin(), face.end(), 0xFFFF00FFu), 0) << "the capture overwrote every texel";

  // A step of dt on the global clock t (the scene clock plays no part).
  const double t = 50.0, dt = 0.05;
  setClocks(t, 1000.0, dt);
  scene->update();
  const float(&phase)[3] = metaballsPhaseTable[7];
  const float ft = static_cast<float>(t), fdt = static_cast<float>(dt);
  EXPECT_FLOAT_EQ(scene->cloud.particles[7].position.x, before.x + std::sin(ft + phase[0]) * 2.0f * fdt);
  EXPECT_FLOAT_EQ(scene->cloud.particles[7].position.y, before.y + std::cos(phase[2] + ft) * 2.0f * fdt);
  EXPECT_FLOAT_EQ(scene->cloud.particles[7].position.z,
                  before.z + std::sin(ft + phase[1]) * 2.0f * std::cos(phase[2]) * fdt);

  // Key L: one more step with the frame's delta; a release does nothing.
  const Vector4 stepped = scene->cloud.particles[7].position;
  scene->onKey({KeyL, 0});
  EXPECT_EQ(scene->cloud.particles[7].position.x, stepped.x);
  scene->onKey({KeyL, 1});
  EXPECT_NE(scene->cloud.particles[7].position.x, stepped.x);
}

TEST_F(MetaballsScene, TheCubeShowsTheCloudAndItsLinesOverTheSkyAtThisUpdatesPositions) {
  const auto scene = initialisedScene();
  // Face 0 looks along +x with up +y: the pair 6 units out, in one grid cell, lands as a
  // vertical line from row 444 to row 495 of the face with a sprite at each end (z = -0.0059
  // puts the line on the centre of texel column 512).
  placePair(*scene, {6.0f, 0.5f, -0.0059f, 0.0f});
  scene->update();
  const auto withPair = readRgba8(scene->cubeCamera.colorCube.get());
  placePair(*scene, {0.0f, 0.0f, 55.0f, 0.0f});
  scene->update();
  const auto withoutPair = readRgba8(scene->cubeCamera.colorCube.get());

  const int edge = 1024;
  auto at = [](const std::vector<std::uint32_t>& texels, int x, int y) { return texels[y * edge + x]; };
  const std::uint32_t line = at(withPair, 512, 470);
  EXPECT_NE(line, at(withoutPair, 512, 470));
  EXPECT_GT((line >> 16) & 0xFF, 0xF0u) << "the line's bright blue";
  EXPECT_GT(line & 0xFF, 0xA0u);
  // Beside the line, within the upper sprite: whiter than the sky behind it. The sprites blend
  // without writing depth, so the capture draws the sky first; a sky drawn after them would
  // cover them (the lines, which write depth, would stay).
  EXPECT_GT(at(withPair, 514, 444) & 0xFF, (at(withoutPair, 514, 444) & 0xFF) + 8) << "the sprite over the sky";
  // Away from the pair the face is the same sky.
  EXPECT_EQ(at(withPair, 100, 900), at(withoutPair, 100, 900));
}

TEST_F(MetaballsScene, TheSurfaceExistsAndClosesRoundTwoMergingBalls) {
  const auto scene = initialisedScene();
  lookFromFront(*scene);
  // Three centres left of the middle and two right, 0.6 world units apart: one body with a neck.
  Metaballs::PiecePoses poses = scene->piecePoses(0.0f);
  for (int j = 0; j < kPieceCount; ++j) poses.centres[j] = {j % 2 == 0 ? -0.1f : 0.1f, 0.0f, 0.0f, 1.0f / 3.0f};
  const auto picture = surfacePicture(*scene, poses, 0.0f);

  const int coverage = coveredCount(picture);
  EXPECT_GT(coverage, 2000);
  int facingAway = 0;
  int outside = 0;
  Matrix4 viewProjection;
  scene->camera.viewProjection(viewProjection);
  // Beyond every kernel's reach round the centres (0.85 world units with the sway) there is
  // nothing, even at the reach's nearest depth.
  auto column = [&](float x, float z) {
    const Vector4 clip = Vector4{x, 0, z, 1} * viewProjection;
    return (clip.x / clip.w * 0.5f + 0.5f) * static_cast<float>(width());
  };
  const float reach = 0.85f;
  const float left = column(-0.3f - reach, -reach), right = column(0.3f + reach, -reach);
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) {
      const auto& texel = picture[static_cast<std::size_t>(y * width() + x)];
      if (!covered(texel)) continue;
      facingAway += texel[2] > 0.3f;
      outside += static_cast<float>(x) < left - 1.0f || static_cast<float>(x) > right + 1.0f;
    }
  EXPECT_EQ(facingAway, 0) << "a hole would show the inside, facing away";
  EXPECT_EQ(outside, 0) << "no stray triangles";
  // The neck between the balls is there.
  EXPECT_TRUE(covered(picture[static_cast<std::size_t>(height() / 2 * width() + width() / 2)]));
  EXPECT_TRUE(covered(picture[static_cast<std::size_t>(height() / 2 * width() + static_cast<int>(column(-0.3f, 0)))]));
  EXPECT_TRUE(covered(picture[static_cast<std::size_t>(height() / 2 * width() + static_cast<int>(column(0.3f, 0)))]));
}

TEST_F(MetaballsScene, WhereTheSurfaceMeetsAGridFaceItsCapFacesOutOfThatFace) {
  const auto scene = initialisedScene();
  // Every centre on the grid's +x face (0.5 in grid space, 1.5 in the world): the field fades
  // to nothing before the face, so the body ends there in a flat cap, seen here from outside.
  Metaballs::PiecePoses poses = scene->piecePoses(0.0f);
  for (Vector4& centre : poses.centres) centre = {0.5f, 0.0f, 0.0f, 1.0f / 3.0f};
  const Vector4 capMiddle{1.5f, 0.0f, 0.0f, 0.0f};
  scene->camera.lookAt({4.5f, 0.0f, 0.0f, 0.0f}, capMiddle, {0.0f, 1.0f, 0.0f, 0.0f});
  scene->camera.updateProjection(width(), height());
  const auto picture = surfacePicture(*scene, poses, 0.0f);

  // Within 0.2 world units of the cap's middle, well inside its rim, the view normal points
  // back at the eye along the face's normal; the round body behind would tilt it sideways.
  Matrix4 viewProjection;
  scene->camera.viewProjection(viewProjection);
  const Vector4 rim = Vector4{0.0f, 0.2f, 0.0f, 1.0f} + capMiddle;
  const Vector4 clip = rim * viewProjection;
  const float radius = clip.y / clip.w * 0.5f * static_cast<float>(height());
  int cap = 0, facing = 0;
  for (int y = 0; y < height(); ++y)
    for (int x = 0; x < width(); ++x) {
      const float dx = static_cast<float>(x - width() / 2) + 0.5f, dy = static_cast<float>(y - height() / 2) + 0.5f;
      const auto& texel = picture[static_cast<std::size_t>(y * width() + x)];
      if (dx * dx + dy * dy > radius * radius || !covered(texel)) continue;
      ++cap;
      facing += texel[2] < -0.95f;
    }
  EXPECT_GT(radius, 10.0f);
  EXPECT_GT(cap, 3 * static_cast<int>(radius * radius)) << "the cap covers the middle";
  EXPECT_EQ(facing, cap) << "cap texels facing the eye";
}

TEST_F(MetaballsScene, TheSurfaceMovesWithTheClockAndThePiecesDriftApartWithTheEase) {
  const auto scene = initialisedScene();
  lookFromFront(*scene);
  const auto start = surfacePicture(*scene, scene->piecePoses(0.0f), 0.0f);
  // The same centres at a later time: the balls sway and the necks thin.
  const auto swayed = surfacePicture(*scene, scene->piecePoses(0.0f), 2.0f);
  int changed = 0;
  for (std::size_t i = 0; i < start.size(); ++i) changed += covered(start[i]) != covered(swayed[i]);
  EXPECT_GT(changed, 50);
  EXPECT_GT(coveredCount(surfacePicture(*scene, scene->piecePoses(11.0f), 11.0f)), 1000);

  // The pieces' covered columns spread wider as the ease carries them out.
  auto spread = [&](float t) {
    const Metaballs::PiecePoses poses = scene->piecePoses(t);
    Matrix4 viewProjection;
    scene->camera.viewProjection(viewProjection);
    const auto picture = gBufferPicture([&] { scene->drawPieces(poses, scene->camera.view(), viewProjection); });
    int low = width(), high = -1;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x)
        if (covered(picture[static_cast<std::size_t>(y * width() + x)])) {
          low = std::min(low, x);
          high = std::max(high, x);
        }
    return high - low;
  };
  const int together = spread(0.0f);
  EXPECT_GT(together, 20);
  EXPECT_GT(spread(5.0f), together + 10);
  EXPECT_GT(spread(22.0f), spread(5.0f));
}

TEST_F(MetaballsScene, TheMetalReflectsTheCapturedCube) {
  const auto scene = initialisedScene();
  scene->update();
  scene->renderGBufferPass(gBuffer());
  const auto normals = readHalf4(gBuffer().textures[1].get());
  auto litWithCube = [&](std::uint32_t packedColor) {
    paintCube(*scene, packedColor);
    scene->renderLighting(gBuffer());
    return readHalf4(scene->hdrTarget.get());
  };
  const auto red = litWithCube(0xFF0000FF);
  const auto green = litWithCube(0x00FF00FF);
  int metal = 0, redder = 0;
  for (std::size_t i = 0; i < normals.size(); ++i) {
    if (!covered(normals[i])) continue;
    ++metal;
    redder += red[i][0] > green[i][0] + 0.01f && green[i][1] > red[i][1] + 0.01f;
  }
  EXPECT_GT(metal, 2000);
  EXPECT_GT(redder, metal * 9 / 10);
}

TEST_F(MetaballsScene, TheFrameShowsTheCloudAndItsLinesOverTheSky) {
  const auto scene = initialisedScene();
  scene->update();
  // Clear depth everywhere: only the sky and the cloud are drawn over the lit target.
  auto forward = [&] {
    scene->updateParticleCloud();
    bindGBufferPass(*context(), gBuffer(), screen()->depthBuffer.get(), 0);
    context()->unbindTargets();
    context()->bindTargets(RenderTargetSet(kClearColor, 0, scene->hdrTarget.get(), nullptr, 0));
    context()->unbindTargets();
    scene->renderForward();
    return readHalf4(scene->hdrTarget.get());
  };
  // Three units in front of the eye at (0, 0, 3.5), in one grid cell: a line from row 32 to
  // row 75 with sprites at its ends (x = -0.0069 puts it on the centre of pixel column 160).
  placePair(*scene, {-0.0069f, 0.5f, 0.5f, 0.0f});
  const auto withPair = forward();
  placePair(*scene, {0.0f, 0.0f, -55.0f, 0.0f});
  const auto withoutPair = forward();
  const std::size_t middle = static_cast<std::size_t>(54 * width() + width() / 2);
  EXPECT_NEAR(withPair[middle][2], 1.0f, 1e-2f) << "the line's colour";
  EXPECT_NE(withPair[middle][0], withoutPair[middle][0]);
  int changed = 0;
  for (std::size_t i = 0; i < withPair.size(); ++i) changed += withPair[i][0] != withoutPair[i][0];
  EXPECT_GT(changed, 60);
}

TEST_F(MetaballsScene, ReleaseDeletesItsObjectsAndTheDestructorTheRest) {
  auto scene = initialisedScene();
  scene->release();
  EXPECT_EQ(scene->marchingCubesShader, nullptr);
  EXPECT_EQ(scene->gridGeometry, nullptr);
  EXPECT_EQ(scene->gridFormat, nullptr);
  EXPECT_EQ(scene->gbufferShader, nullptr);
  EXPECT_EQ(scene->linesShader, nullptr);
  EXPECT_EQ(scene->linesGeometry, nullptr);
  EXPECT_EQ(scene->hdrTarget, nullptr);
  EXPECT_NE(scene->skyBox.box, nullptr);
  EXPECT_NE(scene->cubeCamera.colorCube.get(), nullptr);
  EXPECT_NE(metaballsGridPoints, nullptr);
  // The leak and double-free checks of the sanitizers watch the rest.
  scene.reset();
  EXPECT_EQ(metaballsGridPoints, nullptr);
}

TEST_F(MetaballsScene, ASurfaceSourceThatFailsToCompileKeepsTheOldProgramDrawing) {
  const auto scene = initialisedScene();
  lookFromFront(*scene);
  Shader* const original = scene->marchingCubesShader.get();
  {
    DataFolder folder("broken-source");
    fs::remove(folder.path / "data" / "shaders");
    fs::create_directories(folder.path / "data" / "shaders");
    std::ofstream(folder.path / "data" / "shaders" / "gpuMCMat.hlsl") << "float4 mainVS( : POSITION {\n";
    folder.enter();
    scene->onKey({KeyR, 1});
  }
  EXPECT_EQ(scene->marchingCubesShader.get(), original);
  EXPECT_GT(coveredCount(surfacePicture(*scene, scene->piecePoses(0.0f), 0.0f)), 1000);

  // The source as it stands compiles: a new program takes the old one's place and state.
  {
    DataFolder folder("good-source");
    folder.enter();
    scene->onKey({KeyR, 1});
  }
  ASSERT_NE(scene->marchingCubesShader.get(), original);
  EXPECT_NE(scene->marchingCubesShader->renderState, nullptr);
  EXPECT_EQ(scene->marchingCubesShader->renderState, scene->linesShader->renderState);
  EXPECT_GT(coveredCount(surfacePicture(*scene, scene->piecePoses(0.0f), 0.0f)), 1000);

  // The mouse feeds only the development camera.
  const Vector4 eye = scene->camera.eye;
  scene->onMouse({MouseButtonRight, MouseButtonRight, 10, 10});
  EXPECT_EQ(scene->camera.eye.z, eye.z);
}

// A model of the layers given, each piece a triangle, each marker a point unless empty.
void writeModel(const fs::path& file, int layers, int emptyMarker) {
  lwo2::Object object;
  object.surfaces = {{"blob"}};
  for (int j = 0; j < layers; ++j) {
    lwo2::Layer layer;
    layer.number = static_cast<std::uint16_t>(j);
    if (j < kPieceCount) {
      layer.points = {{0.1f, 0, 0}, {0, 0.1f, 0}, {0, 0, 0.1f}};
      layer.polygons = {{{0, 1, 2}, 0, 0}};
    } else if (j != emptyMarker) {
      layer.points = {{0.05f, 0.05f, 0.05f}};
    }
    object.layers.push_back(std::move(layer));
  }
  const std::vector<std::uint8_t> bytes = lwo2::encodeObject(object);
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                             static_cast<std::streamsize>(bytes.size()));
}

TEST_F(MetaballsScene, AModelWithoutItsTenLayersOrAMarkerPointEndsTheProgramNamingTheFile) {
  struct BadModel {
    const char* name;
    int layers;
    int emptyMarker;
    const char* message;
  };
  const BadModel models[] = {
      {"nine-layers", 9, -1, "Model <data//meshes//blobotron3.lwo> has 9 layers; layer 9 is needed"},
      {"empty-marker", 10, 7, "Model <data//meshes//blobotron3.lwo> layer 7 has no marker point"},
  };
  for (const BadModel& model : models) {
    DataFolder folder(model.name);
    writeModel(folder.path / "data" / "meshes" / "blobotron3.lwo", model.layers, model.emptyMarker);
    EXPECT_DEATH(
        {
          folder.enter();
          meshCache.clear();
          Metaballs scene(screen(), adapter(), context());
          scene.init();
        },
        model.message);
  }
}

}  // namespace
