// The closing scene's set-up and animation: what init leaves, the camera cuts and shots, the
// flash and the VHS values it drives, the particle callbacks and the greetings scroll.

#include "engine/Geometry.h"
#include "engine/GpuResource.h"
#include "engine/Matrix4.h"
#include "engine/Shader.h"
#include "engine/ShaderStage.h"
#include "production/plates/GreetingsScroll.h"
#include "tests/production/plates/PlatesFixture.h"
#include "tests/support/DebugObjectName.h"
#include "tests/support/ScratchFolder.h"
#include "toolkit/MeshCache.h"
#include "toolkit/Quaternion.h"
#include "toolkit/ShaderBlobRegistry.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace {

using PlatesAnimation = PlatesFixture;

void expectVector(const Vector4& actual, const Vector4& expected, float tolerance = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
  EXPECT_NEAR(actual.w, expected.w, tolerance);
}

// The fixture has already built the scene and called init, but has run no update, so these are the
// values init itself leaves. A step before these checks would move the camera.
TEST_F(PlatesAnimation, InitLeavesTheFirstShotNoFlashAnUnmovedCameraAndNoParticles) {
  EXPECT_EQ(scene->shotIndex, 0);
  EXPECT_EQ(scene->flash, 0.0f);
  EXPECT_EQ(scene->shots.size(), 6u);
  expectVector(scene->shots[3].eyeTo, {0.0f, -4.0f, -3.0f, 0.0f});
  expectVector(scene->camera.right, {1, 0, 0, 0}, 0.0f);
  expectVector(scene->camera.up, {0, 1, 0, 0}, 0.0f);
  expectVector(scene->camera.forward, {0, 0, 1, 0}, 0.0f);
  expectVector(scene->camera.eye, {}, 0.0f);
  EXPECT_EQ(scene->plateParticles.liveCount, 0);
  EXPECT_EQ(scene->dustParticles.liveCount, 0);
  EXPECT_EQ(scene->plateParticles.particles.size(), 1000u);
  EXPECT_EQ(scene->dustParticles.particles.size(), 4000u);
  EXPECT_TRUE(scene->dustParticles.depthSorted);
  EXPECT_EQ(scene->grainParams[0], 8.0f);
  EXPECT_EQ(scene->grainParams[1], 0.0f);
  EXPECT_EQ(scene->greetingsSprite, &greetings());
  ASSERT_EQ(scene->lights.pointLights.size(), 2u);
  expectVector(scene->lights.pointLights[0]->position, {0, 20, 0, 0}, 0.0f);
  expectVector(scene->lights.pointLights[1]->position, {0, -20, 0, 0}, 0.0f);
  // A quarter turn in radians, compared exactly as a float.
  EXPECT_EQ(scene->freeCamera.pitch, 1.5707964f);
  EXPECT_TRUE(platesMode);
}

// SetUp seeds the generator with kSeed just before it builds the scene. Seeding again and drawing
// once per quad must therefore end in the same state. An extra draw in the constructor or in init
// would shift that state and fail the test, even if the plates looked right.
TEST_F(PlatesAnimation, InitDrawsOneRandomNumberPerPlateQuad) {
  const std::size_t quads = loadMesh("art_deco_body_med_quads.lwo")->layers[0]->polygons.size();
  const std::uint32_t afterInit = randomState();
  seedRandom(kSeed);
  for (std::size_t i = 0; i < quads; ++i) randomDraw();
  EXPECT_EQ(afterInit, randomState());
  EXPECT_EQ(scene->platesGeometry->vertexCount, 6 * quads);
}

// Each row is the state after that many cuts, and a row equal to the one before marks a count that
// changes nothing. Counts 1, 3, 5, 6, 8 and 12 switch the shot; 2, 4, 7, 9, 10 and 11 leave it
// alone. No update runs between the events, so the progress is still exactly what the cut wrote.
TEST_F(PlatesAnimation, CameraCutsFollowTheirCountAndOtherCountsChangeNothing) {
  struct Expected {
    std::int32_t shot;
    float speed;
    float progress;
    bool plates;
  };
  // From the opening shot; after each of twelve cuts.
  const Expected expected[] = {
      {4, 0.15f, 0.0f, false}, {4, 0.15f, 0.0f, false}, {2, 0.1f, 0.2f, false}, {2, 0.1f, 0.2f, false},
      {0, 0.15f, 0.3f, true},  {2, 0.1f, 0.5f, false},  {2, 0.1f, 0.5f, false}, {1, 0.09f, 0.0f, false},
      {1, 0.09f, 0.0f, false}, {1, 0.09f, 0.0f, false}, {1, 0.09f, 0.0f, false}, {3, 0.08f, 0.4f, true},
  };
  // The begin event replaces what SetUp left, speed 0.03 and plates form on, with speed 0.1 and
  // plates form off. The rows build on this state.
  scene->onEventBegin(event("Gostek"));
  EXPECT_EQ(std::tie(scene->shotIndex, platesCameraSpeed, platesShotProgress, platesMode),
            std::make_tuple(0, 0.1f, 0.0f, false));
  for (std::size_t count = 1; count <= std::size(expected); ++count) {
    const Expected& row = expected[count - 1];
    scene->onEvent(event("kamera!"));
    EXPECT_EQ(cameraCutCount, static_cast<std::int32_t>(count));
    EXPECT_EQ(std::tie(scene->shotIndex, platesCameraSpeed, platesShotProgress, platesMode),
              std::tie(row.shot, row.speed, row.progress, row.plates))
        << "after cut " << count;
  }
  // A name must match in full: one character too few or too many neither counts as a cut nor
  // changes the count of 12.
  scene->onEvent(event("kamera"));
  scene->onEvent(event("kamera!!"));
  EXPECT_EQ(cameraCutCount, 12);
}

// Progress grows by speed times frame time: at 0.1 per second, 2.5 seconds give 0.25. Another 20
// seconds would add 2.0, so progress is held at 1 and the eye rests at the shot's end point.
TEST_F(PlatesAnimation, ShotsRunAtTheirSpeedToTheEndAndHoldThePullBackAtItsOwnSpeed) {
  scene->onEventBegin(event("Gostek"));
  step(2.5);
  EXPECT_NEAR(platesShotProgress, 0.25f, 1e-6f);
  expectVector(scene->camera.eye, scene->shots[0].eyeAt(0.25f));
  expectVector(scene->camera.forward, normalize3(scene->shots[0].targetAt(0.25f) - scene->shots[0].eyeAt(0.25f)));
  step(20.0);
  EXPECT_EQ(platesShotProgress, 1.0f);
  expectVector(scene->camera.eye, scene->shots[0].eyeTo);

  scene->onEventBegin(event("Fade Out 2"));
  EXPECT_EQ(scene->shotIndex, Plates::kPullBackShot);
  platesCameraSpeed = 0.5f;
  // The 0.5 written above must be replaced before progress advances: 0.15 times 0.1 s is 0.015,
  // while 0.5 would have given 0.05. The result also shows that the event restarted progress at 0
  // after the previous shot had ended at 1.
  step(0.1);
  EXPECT_EQ(platesCameraSpeed, 0.15f);
  EXPECT_NEAR(platesShotProgress, 0.015f, 1e-6f);
  scene->onEvent(event("kamera!"));  // the first cut's row, but the pull-back speed wins again
  scene->shotIndex = Plates::kPullBackShot;
  // The speed was too high the first time and is too low now. Both end at 0.15, so the update sets
  // the value and does not merely cap it.
  platesCameraSpeed = 0.01f;
  step(0.1);
  EXPECT_EQ(platesCameraSpeed, 0.15f);
}

// The flash starts at 2 and falls by 5 per second, 0.25 for each step of 0.05 s, so it lasts eight
// frames. The expected desync is 2 minus the flash while that is above 1, and 1 minus the flash
// from there down: 1.25 gives 0.75, 1.0 gives 0.0 and 0.25 gives 0.75. The strength stays at 1
// until the flash reaches 0.
TEST_F(PlatesAnimation, AnFxFlashGivesFullVhsStrengthForFourTenthsOfASecondWithItsDesyncSequence) {
  scene->onEvent(event("FX"));
  EXPECT_EQ(scene->flash, 2.0f);
  // flash 1.75, 1.5, 1.25, 1.0, 0.75, 0.5, 0.25, 0.
  const float desync[] = {0.25f, 0.5f, 0.75f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
  for (std::size_t frame = 0; frame < std::size(desync); ++frame) {
    step(0.05);
    EXPECT_NEAR(scene->vhsParams[1], desync[frame], 1e-5f) << "frame " << frame;
    EXPECT_EQ(scene->vhsParams[0], frame + 1 < std::size(desync) ? 1.0f : 0.0f) << "frame " << frame;
  }
  EXPECT_EQ(scene->flash, 0.0f);
}

// A progress event sets the flash to 10 only when it is out. Half a second takes 2.5 off, and the
// second event leaves the remaining 7.5 alone. FX writes 2 whatever is running, so the next half
// second ends the burst, and the event after that starts a new one at 10.
TEST_F(PlatesAnimation, DistortionBurstsReArmOnlyOnceTheFlashIsOutAndAnFxCutsOneShort) {
  scene->onEventProgress(event("Distortions2"), 0.5f);
  EXPECT_EQ(scene->flash, 10.0f);
  step(0.5);
  scene->onEventProgress(event("Distortions2"), 0.6f);
  EXPECT_EQ(scene->flash, 7.5f);
  scene->onEvent(event("FX"));
  EXPECT_EQ(scene->flash, 2.0f);
  step(0.5);
  EXPECT_EQ(scene->vhsParams[0], 0.0f);
  scene->onEventProgress(event("Distortions2"), 0.7f);
  EXPECT_EQ(scene->flash, 10.0f);

  // This event's progress goes straight into the second grain value. The lower-case name below
  // differs only in its first letter and must leave 0.375 in place.
  scene->onEventProgress(event("Distortions"), 0.375f);
  EXPECT_EQ(scene->grainParams[1], 0.375f);
  scene->onEventProgress(event("distortions"), 0.5f);
  EXPECT_EQ(scene->grainParams[1], 0.375f);
}

// Life runs down from 10 to 0 and alpha is a ramp peaking at 5: a life of 7.5 or 2.5 gives 0.5.
// The callback overwrites the starting alpha of 0.9 and leaves red as it was.
TEST_F(PlatesAnimation, DustFadesInToHalfLifeAndOut) {
  const std::pair<float, float> lifeAlpha[] = {{10.0f, 0.0f}, {7.5f, 0.5f}, {5.0f, 1.0f}, {2.5f, 0.5f}, {0.0f, 0.0f}};
  for (const auto& [life, alpha] : lifeAlpha) {
    Particle dust;
    dust.life = life;
    dust.color = {0.3f, 0.2f, 0.1f, 0.9f};
    Plates::animateDustParticle(nullptr, &dust);
    EXPECT_NEAR(dust.color.w, alpha, 1e-6f) << "life " << life;
    EXPECT_EQ(dust.color.x, 0.3f);
  }
}

TEST_F(PlatesAnimation, PlatesTumbleByPlaceAndTimeAndAccelerateUpward) {
  // With place and time at zero the three angles are zero, so the orientation must be the
  // identity, w being its scalar part. The upward speed gains 1 per second, hence 0.1 after a
  // frame of 0.1 s.
  setClocks(0.0, 0.0, 0.1);
  Particle plate;
  plate.velocity = {0.5f, 0.0f, 0.0f, 0.0f};
  Plates::animatePlateParticle(nullptr, &plate);
  expectVector(plate.orientation, {0.0f, 0.0f, 0.0f, 1.0f}, 1e-6f);
  expectVector(plate.velocity, {0.5f, 0.1f, 0.0f, 0.0f}, 1e-7f);

  // Turned about x by y + 0.2 T, then about y by z + 0.2 T, then about z by x + 0.2 T.
  setClocks(2.0, 0.0, 0.1);
  plate.position = {0.3f, -1.1f, 2.0f, 0.0f};
  Plates::animatePlateParticle(nullptr, &plate);
  // With the global clock at 2 the time term is 0.4, so the angles are -1.1 + 0.4, 2.0 + 0.4 and
  // 0.3 + 0.4. The scene clock is at 0, so using it instead would give other angles.
  const Matrix4 expected = Matrix4::rotationX(-0.7f) * Matrix4::rotationY(2.4f) * Matrix4::rotationZ(0.7f);
  const Matrix4 actual = quaternionRotation(plate.orientation);
  // The rotations are compared as matrices because a quaternion and its negative stand for the
  // same turn.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_NEAR(actual.m[row][column], expected.m[row][column], 1e-5f) << row << ", " << column;
  EXPECT_NEAR(dot3(plate.orientation, plate.orientation) + plate.orientation.w * plate.orientation.w, 1.0f, 1e-6f);
}

// Climbing means a falling y, at 240 pixels per second on a screen 1080 high. On 180 lines the
// scale is a sixth: half a second moves 20 pixels, and the 1500-line image stops at (144 - 1500) /
// 6 = -226. One pixel short of the stop, a step lands on it and not beyond.
TEST_F(PlatesAnimation, TheGreetingsClimbAtTheScreensScaleAndStopBelowTheTop) {
  constexpr std::int32_t kImageHeight = 1500;
  for (const std::int32_t screenHeight : {180, 1080}) {
    const float scale = static_cast<float>(screenHeight) / 1080.0f;
    const float stop = 144.0f * scale - kImageHeight * scale;
    const float start = static_cast<float>(screenHeight - 64);
    const float moved = scrolledGreetingsY(start, kImageHeight, screenHeight, 0.5f);
    EXPECT_NEAR(moved, start - 120.0f * scale, 1e-3f) << screenHeight;
    EXPECT_NEAR(scrolledGreetingsY(stop + 1.0f, kImageHeight, screenHeight, 0.5f), stop, 1e-3f) << screenHeight;
    EXPECT_NEAR(scrolledGreetingsY(stop, kImageHeight, screenHeight, 0.5f), stop, 1e-3f) << screenHeight;
  }

  // The scene moves its sprite at the test screen's scale.
  const float start = greetings().y;
  step(0.25);
  EXPECT_NEAR(greetings().y, start - 60.0f * height() / 1080.0f, 1e-3f);
  const float imageHeight = static_cast<float>(greetings().image->desc.height);
  // Fifty seconds of scrolling, up to 12000 lines at full scale, bring the sprite to its stop,
  // where it has to stay.
  for (int i = 0; i < 200; ++i) step(0.25);
  EXPECT_NEAR(greetings().y, (144.0f - imageHeight) * height() / 1080.0f, 1e-2f);
}

// The scene may hold a null sprite pointer. The position is read through the overlay, which still
// owns the sprite, so the test also sees that nothing else moved it.
TEST_F(PlatesAnimation, WithoutAGreetingsSpriteTheSceneStillRuns) {
  scene->greetingsSprite = nullptr;
  const float before = greetings().y;
  step();
  EXPECT_EQ(greetings().y, before);
}

// Each name goes through all three handlers. The first shot is also the one "Gostek" selects, so
// it is platesMode, which that event turns off, that shows the begin was not taken.
TEST_F(PlatesAnimation, UnknownEventsChangeNothing) {
  for (const char* name : {"Gostek ", "Fade Out", "FX2", "fx", ""}) {
    scene->onEvent(event(name));
    scene->onEventBegin(event(name));
    scene->onEventProgress(event(name), 0.5f);
  }
  EXPECT_EQ(scene->flash, 0.0f);
  EXPECT_EQ(scene->shotIndex, 0);
  EXPECT_TRUE(platesMode);
  EXPECT_EQ(cameraCutCount, 0);
  EXPECT_EQ(scene->grainParams[1], 0.0f);
}

TEST_F(PlatesAnimation, TheReloadKeyTakesTheRecompiledProgramOrKeepsTheOldOneWhenItsSourceFails) {
  // A baked program's stages carry their stage files' names, a recompiled one's its entries' keys.
  const auto vertexStageName = [this] {
    return debugObjectName(scene->normalOffsetShader->stage(ShaderStageKind::Vertex)->shader.get());
  };
  EXPECT_EQ(vertexStageName(), shaderStageFilePath(ShaderStageKind::Vertex, "gbufferNormalOffsetVS"));
  // A value of 1 is the press and reloads; the 0 sent further down must not. Equal addresses show
  // that the program object was not replaced.
  scene->onKey({KeyR, 1});
  Shader* reloaded = scene->normalOffsetShader.get();
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(vertexStageName(), "gbufferNormalOffsetVS");
  EXPECT_EQ(reloaded->renderState, scene->gbufferShader->renderState);
  scene->onKey({KeyR, 0});
  EXPECT_EQ(scene->normalOffsetShader.get(), reloaded);

  {
    ScratchFolder folder;
    std::filesystem::create_directories(folder.path() / "data" / "shaders");
    // The source has an unfinished parameter list and no body, so it cannot compile. Entering the
    // folder makes the relative data path lead to this file.
    std::ofstream(folder.path() / "data" / "shaders" / "gbufferNormalOffset.hlsl") << "float4 VS( : SV_Position\n";
    folder.enter();
    scene->onKey({KeyR, 1});
  }
  EXPECT_EQ(scene->normalOffsetShader.get(), reloaded);
}

}  // namespace
