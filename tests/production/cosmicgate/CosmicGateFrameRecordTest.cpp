// One whole frame early in "Transition Out", where every pass has work (the close view of the
// figure with its visor, the dust streaming past the camera, the rings and their lights, the
// fade just begun): its passes, constants and post chain as recorded, and its finished picture.

#include "engine/Shader.h"
#include "production/ScenePasses.h"
#include "tests/production/SceneFrame.h"
#include "tests/production/cosmicgate/CosmicGateFixture.h"
#include "toolkit/PostStack.h"

#include <array>
#include <string>
#include <vector>

namespace {

using Kind = FrameRecorder::DrawKind;

constexpr double kFrame = 1.0 / 30.0;
constexpr double kFrameTime = 32.0;
// Seconds simulated before the recorded frame, so that particles are alive and on their way when
// it is drawn.
constexpr double kDustLead = 3.0;  // the dust has flown past the figure
// Start and end of the fade in seconds. At 32.0 the progress is 0.419691 / 7.130674, about 0.059.
constexpr double kFadeStart = 31.580309;
constexpr double kFadeEnd = 38.710983;
constexpr double kFlashTime = 10.8;
constexpr int kRings = CosmicGate::kRingCount;
// The four "FX" events before that time leave mode 1: the rings halved across y = 0.
constexpr int kEffectEvents = 4;
// Mode 1 goes with the plane normal +y, as the constants below expect.
constexpr std::uint32_t kMirrorAcrossY = 1;
// Cube faces are ordered +x, -x, +y, -y, +z, -z, which makes +z index 4.
constexpr UINT kFaceAhead = 4;  // +z
constexpr int kRingTexelsInFace = 256;
// The G-buffer, the lights, the two bloom blurs, the lighting composite, the dust, the glass.
constexpr int kPassesAfterTheCapture = 7;

// Brings the scene to the recorded moment once. Tests then redraw that moment through drawFrame(),
// which does not advance the clocks or the simulation, so two pictures differ only by what the
// test changed between them.
class CosmicGateFrameRecord : public CosmicGateTest {
protected:
  // The base SetUp() has to run first: it makes the scene and resets the static tunnel speed and
  // key counter, so an earlier test cannot change the frame.
  void SetUp() override {
    CosmicGateTest::SetUp();
    for (int fx = 0; fx < kEffectEvents; ++fx) scene->onEvent(event("FX"));
    // Begun before the updates, so that they already run with the state this event sets; the first
    // test asserts the close preset that results.
    scene->onEventBegin(event("Transition Out"));
    // Steps through the lead time at 30 updates a second, about ninety in all. The time is summed
    // in floating point, so the last step may miss 32.0 by a rounding error.
    for (double t = kFrameTime - kDustLead; t <= kFrameTime; t += kFrame) {
      setClocks(t, t, kFrame);
      scene->update();
    }
    // Sent after the last update, so the frame is drawn with exactly this progress.
    scene->onEventProgress(event("Transition Out"), progress());
    // The names given here are the ones the expected pass rows use for their targets.
    nameFrameTargets(recorder, *scene->hdrTarget, scene->imageLighting);
    recorder.name(*scene->cubeCamera.colorCube, "cube");
    recorder.name(*scene->cubeCamera.depthTarget, "cube depth");
  }

  // The share of the fade that has passed, worked out in double and narrowed at the end. The
  // expected tone mapping value is derived from the same function.
  static float progress() { return static_cast<float>((kFrameTime - kFadeStart) / (kFadeEnd - kFadeStart)); }

  // The frame, recorded afresh, and its picture.
  std::vector<std::uint32_t> drawFrame() {
    // Drops what was recorded before, including anything from SetUp(), so that pass and draw
    // indices count from the start of this frame.
    recorder.clear();
    scene->render(gBuffer());
    return readRgba8(screen()->backBuffer.get());
  }

  // Built with the fixture object, before SetUp() runs, so adapter() must already be valid at that
  // point.
  FrameRecorder recorder{*adapter()};
};

TEST_F(CosmicGateFrameRecord, PassesConstantsAndPostChainAreTheFramesOwn) {
  // Constants are recorded for watched programs, so these are registered before the frame is
  // drawn. The horizontal blur and the dust program are left out, as no constant of theirs is
  // checked.
  for (const Shader* program : {scene->environmentShader.get(), scene->kaleidoscopeShader.get(),
                                scene->gbufferShader.get(), scene->glassShader.get(),
                                scene->lights.pointLightProgram.get(), scene->imageLighting.blurVertical.get(),
                                scene->imageLighting.composite.get()})
    recorder.watch(*program);
  drawFrame();
  // Conditions the expected rows rest on: the dust pass needs live particles, and the view and
  // mode decide the ring constants. If one fails, the test stops here instead of reporting a long
  // list of mismatches.
  ASSERT_GT(scene->particles.liveCount, 0);
  ASSERT_EQ(scene->presetIndex, CosmicGate::kClosePreset);
  ASSERT_EQ(scene->kaleidoscopeMode, kMirrorAcrossY);

  const UINT outer = scene->outerRing.geometry->vertexCount;
  const UINT inner = scene->innerRing.geometry->vertexCount;
  // The row shared by the cube faces, its colour target still empty. A run gives program, kind of
  // draw, vertex count, start and number of draws: one draw per ring, the outer rings before the
  // inner ones.
  const PassRow captureFace{{}, "cube depth", Clears::ColorAndDepth,
                            {{"envMatVS/envMatPS", Kind::Draw, outer, 0, kRings},
                             {"envMatVS/envMatPS", Kind::Draw, inner, 0, kRings}}};
  std::vector<PassRow> expected;
  for (int face = 0; face < CubeCamera::kFaceCount; ++face) {
    expected.push_back(captureFace);
    // Only the colour target differs between faces: "cube[0]" to "cube[5]".
    expected.back().colorTargets = {"cube[" + std::to_string(face) + "]"};
  }
  const DrawRun outerRings{"gbufferKaleidoscopeVS/gbufferKaleidoscopePS", Kind::Draw, outer, 0, kRings};
  const DrawRun innerRings{"gbufferKaleidoscopeVS/gbufferKaleidoscopePS", Kind::Draw, inner, 0, kRings};
  // The rings are drawn twice, once for each side of the kaleidoscope plane.
  std::vector<DrawRun> gBufferRuns = {outerRings, innerRings, outerRings, innerRings};
  // The glass part's index serves as the end of the loop: the parts before it are opaque and go
  // into the G-buffer, while the glass is blended over the lit picture in the last pass.
  for (int part = 0; part < CosmicGate::kGlassPart; ++part)
    gBufferRuns.push_back({"gbufferVS/gbufferPS", Kind::Draw, scene->figureParts[part].geometry->vertexCount});
  // The order matters: lights and bloom need the filled G-buffer, and dust and glass are drawn on
  // the lit result. Passes that add to hdrTarget clear nothing, or they would wipe the light below
  // them. Full-screen passes draw one triangle of 3 vertices, and the dust one vertex per live
  // particle, which its geometry shader expands.
  const std::vector<PassRow> lit = {
      {kGBufferTargets, "depth buffer", Clears::ColorAndDepth, gBufferRuns},
      {{"hdrTarget"},
       "",
       Clears::Color,
       {{"pointLightVS/pointLightPS", Kind::DrawIndexed, scene->lights.sphereVolume->indexCount, 0, kRings}}},
      {{"bloom A"}, "", Clears::Color, {{"imageLightingVS/imageLightingPSVerticalB", Kind::Draw, 3}}},
      {{"bloom B"}, "", Clears::Color, {{"imageLightingVS/imageLightingPSHorizontalB", Kind::Draw, 3}}},
      {{"hdrTarget"}, "", Clears::None, {{"imageLightingVS/imageLightingPS", Kind::Draw, 3}}},
      {{"hdrTarget"},
       "depth buffer",
       Clears::None,
       {{"pointspritesmainVS/pointspritesmainGS/pointspritesmainPS", Kind::Draw,
         static_cast<UINT>(scene->particles.liveCount)}}},
      {{"hdrTarget"},
       "depth buffer",
       Clears::None,
       {{"glassMatVS/glassMatPS", Kind::Draw, scene->figureParts[CosmicGate::kGlassPart].geometry->vertexCount}}},
  };
  expected.insert(expected.end(), lit.begin(), lit.end());
  expectScenePasses(recorder, expected);

  const Matrix4 view = scene->camera.view();
  const Matrix4& projection = scene->camera.projection;
  Matrix4 viewProjection;
  scene->camera.viewProjection(viewProjection);
  // Scaling comes first, so the position is untouched and the figure stands at z = 256. The other
  // way round it would end up at 0.15 * 256 = 38.4.
  const Matrix4 figureWorld = Matrix4::scaling(0.15f, 0.15f, 0.15f) * Matrix4::translation(0.0f, 0.0f, 256.0f);
  const Matrix4& firstRing = scene->ringWorld[0];
  const Matrix4& lastRing = scene->ringWorld[kRings - 1];
  const Vector4 normal{0.0f, 1.0f, 0.0f, 0.0f};
  const Vector4 ringBase{0.15f, 0.15f, 0.15f, 0.0f};
  const Vector4 ringSpecular{0.4f, 0.01f, 0.3f, 0.0f};
  const Vector4 glow{1.0f, 0.5f, 0.25f, 0.0f};
  const Vector4 figureSpecular{0.1f, 0.1f, 0.1f, 0.0f};
  const Vector4 eye{scene->camera.eye.x, scene->camera.eye.y, scene->camera.eye.z, 0.0f};
  // The G-buffer programs keep transforms in buffer 0 and the material in buffer 1. The capture
  // and glass programs have theirs together in buffer 0, and the point light's values are in
  // buffer 1.
  ConstantBuffer& capture = sceneConstants(*scene->environmentShader, 0);
  ConstantBuffer& ringTransforms = sceneConstants(*scene->kaleidoscopeShader, 0);
  ConstantBuffer& ringMaterial = sceneConstants(*scene->kaleidoscopeShader, 1);
  ConstantBuffer& figureTransforms = sceneConstants(*scene->gbufferShader, 0);
  ConstantBuffer& figureMaterial = sceneConstants(*scene->gbufferShader, 1);
  ConstantBuffer& light = sceneConstants(*scene->lights.pointLightProgram, 1);
  ConstantBuffer& blur = sceneConstants(*scene->imageLighting.blurVertical, 0);
  // The blurs and the composite share one vertex shader, so in the table below the vertical blur
  // is draw 0 of "imageLightingVS" and the composite draw 2.
  ConstantBuffer& composite = sceneConstants(*scene->imageLighting.composite, 0);
  ConstantBuffer& glass = sceneConstants(*scene->glassShader, 0);
  const auto cubeFace = [&](int face) { return scene->cubeCamera.faceViews[face] * scene->cubeCamera.projection; };
  // With row vectors a matrix holds its translation in the fourth row, so this is the ring's
  // centre.
  const auto lightAt = [](const Matrix4& ring) { return Vector4{ring.m[3][0], ring.m[3][1], ring.m[3][2], 0.0f}; };
  // Each of the 6 faces takes two draws per ring, and indices start at 0: with 10 rings the last
  // would be 6 * 2 * 10 - 1 = 119.
  const std::size_t lastCaptureDraw = CubeCamera::kFaceCount * 2 * kRings - 1;
  // A row names the vertex shader, the index among its draws, the buffer, the variable and the
  // value. Ring draws come in four blocks of kRings: outer, inner, then both again with the normal
  // negated. The material is written at the start of a block, so its rows use multiples of kRings.
  // In the second half gWorld is still the plain ring matrix, because the close view does not
  // mirror the rings; only the plane's normal turns.
  expectConstants(recorder, {
      {"envMatVS", 0, &capture, "gWorldViewProj", firstRing * cubeFace(0)},
      {"envMatVS", 0, &capture, "gColor", Vector4{0.3f, 0.3f, 0.3f, 1.0f}},
      {"envMatVS", kRings, &capture, "gColor", Vector4{100.0f, 100.0f, 100.0f, 100.0f}},
      {"envMatVS", lastCaptureDraw, &capture, "gWorldViewProj", lastRing * cubeFace(CubeCamera::kFaceCount - 1)},
      {"gbufferKaleidoscopeVS", 0, &ringMaterial, "gBaseColor", ringBase},
      {"gbufferKaleidoscopeVS", 0, &ringMaterial, "gSpecularMapColor", ringSpecular},
      {"gbufferKaleidoscopeVS", 0, &ringMaterial, "gRoughness", 0.1f},
      {"gbufferKaleidoscopeVS", 0, &ringMaterial, "gMetalness", 0.9f},
      {"gbufferKaleidoscopeVS", 0, &ringMaterial, "gEmissiveColor", Vector4{}},
      {"gbufferKaleidoscopeVS", 0, &ringMaterial, "gKaleidoscopeNormal", normal},
      {"gbufferKaleidoscopeVS", 0, &ringMaterial, "gKaleidoscopePosition", Vector4{}},
      {"gbufferKaleidoscopeVS", 0, &ringTransforms, "gWorldViewProj", firstRing * view * projection},
      {"gbufferKaleidoscopeVS", 0, &ringTransforms, "gWorldView", firstRing * view},
      {"gbufferKaleidoscopeVS", 0, &ringTransforms, "gWorldViewN", firstRing * view},
      {"gbufferKaleidoscopeVS", 0, &ringTransforms, "gWorld", firstRing},
      {"gbufferKaleidoscopeVS", kRings, &ringMaterial, "gEmissiveColor", glow},
      {"gbufferKaleidoscopeVS", kRings, &ringMaterial, "gKaleidoscopeNormal", normal},
      {"gbufferKaleidoscopeVS", 2 * kRings, &ringMaterial, "gEmissiveColor", Vector4{}},
      {"gbufferKaleidoscopeVS", 2 * kRings, &ringMaterial, "gKaleidoscopeNormal", normal * -1.0f},
      {"gbufferKaleidoscopeVS", 2 * kRings, &ringMaterial, "gKaleidoscopePosition", Vector4{}},
      {"gbufferKaleidoscopeVS", 2 * kRings, &ringTransforms, "gWorld", firstRing},
      {"gbufferKaleidoscopeVS", 3 * kRings, &ringMaterial, "gEmissiveColor", glow},
      {"gbufferKaleidoscopeVS", 3 * kRings, &ringMaterial, "gKaleidoscopeNormal", normal * -1.0f},
      {"gbufferKaleidoscopeVS", 4 * kRings - 1, &ringTransforms, "gWorldViewProj", lastRing * view * projection},
      {"gbufferKaleidoscopeVS", 4 * kRings - 1, &ringTransforms, "gWorld", lastRing},
      {"gbufferVS", 0, &figureMaterial, "gBaseColor", Vector4{0.16470589f, 0.16470589f, 0.16470589f, 0.0f}},
      {"gbufferVS", 0, &figureMaterial, "gSpecularMapColor", figureSpecular},
      {"gbufferVS", 0, &figureMaterial, "gRoughness", 0.6f},
      {"gbufferVS", 0, &figureMaterial, "gMetalness", 0.2f},
      {"gbufferVS", 0, &figureMaterial, "gEmissiveColor", Vector4{}},
      {"gbufferVS", 1, &figureMaterial, "gBaseColor", Vector4{0.2901961f, 0.18039216f, 0.20784314f, 0.0f}},
      {"gbufferVS", 1, &figureMaterial, "gSpecularMapColor", figureSpecular},
      {"gbufferVS", 1, &figureMaterial, "gRoughness", 0.4f},
      {"gbufferVS", 1, &figureMaterial, "gMetalness", 0.4f},
      {"gbufferVS", 2, &figureMaterial, "gBaseColor", Vector4{0.37254903f, 0.26666668f, 0.23137255f, 0.0f}},
      {"gbufferVS", 2, &figureMaterial, "gSpecularMapColor", figureSpecular},
      {"gbufferVS", 2, &figureMaterial, "gRoughness", 0.6f},
      {"gbufferVS", 2, &figureMaterial, "gMetalness", 0.3f},
      {"gbufferVS", 2, &figureMaterial, "gEmissiveColor", Vector4{}},
      {"gbufferVS", 0, &figureTransforms, "gWorldViewProj", figureWorld * viewProjection},
      {"gbufferVS", 0, &figureTransforms, "gWorldView", figureWorld * view},
      {"gbufferVS", 2, &figureTransforms, "gWorldViewProj", figureWorld * viewProjection},
      {"gbufferVS", 2, &figureTransforms, "gWorldView", figureWorld * view},
      {"pointLightVS", 0, &light, "gLightPos", lightAt(firstRing)},
      {"pointLightVS", 0, &light, "gLightCol", glow},
      {"pointLightVS", 0, &light, "gLightRadius", 12.0f},
      {"pointLightVS", 0, &light, "gLightBrightness", 100.0f},
      {"pointLightVS", kRings - 1, &light, "gLightPos", lightAt(lastRing)},
      {"imageLightingVS", 0, &blur, "gEmissiveBloomRadius", 50.0f},
      {"imageLightingVS", 2, &composite, "gEmissiveBloomIntensity", 0.5f},
      {"imageLightingVS", 2, &composite, "gEyePos", eye},
      {"glassMatVS", 0, &glass, "gWorldViewProj", figureWorld * viewProjection},
      {"glassMatVS", 0, &glass, "gWorld", figureWorld},
      {"glassMatVS", 0, &glass, "gColor", Vector4{0.2f, 0.2f, 0.3f, 0.84f}},
      {"glassMatVS", 0, &glass, "gEyePos", eye},
  }, 1e-4f);

  // The order is part of the check. Tone mapping gets the exposure left by the fade, 1 - 0.059 or
  // about 0.941; the subtraction is done in double before narrowing, to keep rounding small.
  const std::array chain = {
      postEntry(PostEffectType::Ssao, {0.035f, 4.0f, 0.3f, 1.0f, 0.008f, 0.0f}),
      postEntry(PostEffectType::DepthOfField, {0.22f, 5.0f, 0.16071428f}),
      postEntry(PostEffectType::ToneMapping, {static_cast<float>(1.0 - static_cast<double>(progress()))}),
      postEntry(PostEffectType::Fxaa),
      postEntry(PostEffectType::ColorGrade),
      postEntry(PostEffectType::Grain, {8.0f, 0.0f}),
      postEntry(PostEffectType::Vhs, {0.0f, 0.0f}),
  };
  expectPostQueue(recorder, chain);

  // Zero here, the VHS values reach their entry in the flash before "Prequel", strength first.
  setClocks(kFlashTime, kFlashTime, kFrame);
  // The clock goes back from 32.0 to 10.8 with the usual step of one frame. The update has to come
  // before the drawing, since it sets the values the VHS entry takes.
  scene->update();
  drawFrame();
  // Asserted first because back() on an empty queue is undefined; with the full chain, back() is
  // the VHS entry.
  ASSERT_EQ(recorder.postQueue.size(), chain.size());
  EXPECT_FLOAT_EQ(recorder.postQueue.back().param1, 1.0f);
  EXPECT_NEAR(recorder.postQueue.back().param2, 0.60555267f, 1e-5f);
}

// Draws the frame once whole, then again with one scene pass left out at a time. A pass whose
// absence changes nothing in the picture would fail the test.
TEST_F(CosmicGateFrameRecord, TheFinishedFrameIsFiniteAndShowsEveryPass) {
  const std::vector<std::uint32_t> whole =
      expectSteadyFiniteFrame([&] { return drawFrame(); }, readHalf4, scene->hdrTarget.get());

  // Copied, because every further drawFrame() clears the recorder and records anew.
  const std::size_t scenePassCount = recorder.postStart;
  // 6 faces and 7 later passes make 13. A new pass in the scene has to be added to that count.
  ASSERT_EQ(scenePassCount, static_cast<std::size_t>(CubeCamera::kFaceCount + kPassesAfterTheCapture));
  // The faces of the whole frame, saved before the loop because the redraws below render into the
  // same cube.
  std::vector<std::vector<std::uint32_t>> faces;
  for (int face = 0; face < CubeCamera::kFaceCount; ++face)
    faces.push_back(readRgba8(scene->cubeCamera.colorCube.get(), static_cast<UINT>(face)));
  for (std::size_t pass = 0; pass < scenePassCount; ++pass) {
    SCOPED_TRACE(testing::Message() << "without pass " << pass);
    const std::vector<std::uint32_t> picture = pictureWithout(recorder, pass, [&] { return drawFrame(); });
    // The capture passes come first and in face order, so the pass index is also the face index.
    if (pass < static_cast<std::size_t>(CubeCamera::kFaceCount)) {
      const UINT face = static_cast<UINT>(pass);
      // Compared in the cube itself, since a face's effect on the final picture can be small or,
      // for +z, missing. This check therefore stands before the skip below.
      EXPECT_GT(differingTexels(readRgba8(scene->cubeCamera.colorCube.get(), face), faces[face]), kRingTexelsInFace)
          << "the face holds the rings";
      // The visor faces -z: no reflection in it looks down the tunnel ahead.
      if (face == kFaceAhead) continue;
    }
    // More than a thousandth of the screen has to change. The division is in integers: 320 by 180
    // texels would give 57.
    EXPECT_GT(differingTexels(picture, whole), width() * height() / 1000);
  }
}

}  // namespace
