// One whole frame of the last cut's shot in plates form, where every pass has work (the plates
// rising, the dust at its full count, the flash of that cut running the VHS distortion): its
// passes, constants and post chain as recorded, its finished picture, and the haze the dust lays
// over it. The feedback history is cleared before every drawing, so that each drawing of the
// frame starts from the same one.

#include "engine/Context.h"
#include "engine/Geometry.h"
#include "engine/RenderTargetSet.h"
#include "engine/Shader.h"
#include "production/ScenePasses.h"
#include "tests/production/SceneFrame.h"
#include "tests/production/plates/PlatesFixture.h"
#include "toolkit/PostStack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

using Kind = FrameRecorder::DrawKind;

constexpr double kLastCut = 155.417445;  // the twelfth cut (shot 3 in plates form) and a flash
constexpr double kFrameTime = 155.6;
constexpr double kParticleLead = 10.0;  // one life of both systems: both at their full counts
constexpr std::int32_t kCuts = 12;
constexpr std::int32_t kLastCutShot = 3;
// The full counts are one below the 1000 and 4000 particle slots that init sets up.
constexpr int kPlateCap = 999;
constexpr int kDustCap = 3999;
// The dust's place in the pass list of the first test, counted from 0. Adding or moving a pass
// there changes this index too.
constexpr std::size_t kDustPass = 5;
constexpr float kUnchanged = 1e-4f;
constexpr float kFaintHaze = 0.04f;  // the most the dust adds to a texel it touches, on average

// SetUp plays the timeline up to one moment, and the tests then only draw. Rendering without an
// update leaves the clocks, the camera and the particles alone, which is what lets two drawings of
// the frame be compared.
class PlatesFrame : public PlatesFixture {
protected:
  void SetUp() override {
    PlatesFixture::SetUp();
    scene->onEventBegin(event("Gostek"));
    // About 300 updates of a thirtieth of a second, from 145.6 to 155.6. The bound lies half a
    // frame past the end, so that rounding in the summed time can neither drop the last frame nor
    // add one.
    for (double t = kFrameTime - kParticleLead; t < kFrameTime + kFrame / 2; t += kFrame) {
      // The earlier cuts are not played at their own times: all twelve are sent in the first frame
      // past the last cut, and only the twelfth one's state remains. The count then keeps this
      // block from running again. The events come before the update, so that same frame already
      // uses them.
      if (t >= kLastCut && cameraCutCount < kCuts) {
        while (cameraCutCount < kCuts) scene->onEvent(event("kamera!"));
        scene->onEvent(event("FX"));
      }
      stepTo(t);
    }
    // The expected passes call targets by names such as hdrTarget and bloom A, so the naming waits
    // until the scene has created them.
    nameFrameTargets(recorder, *scene->hdrTarget, scene->imageLighting);
  }

  // The frame, recorded afresh from a cleared feedback history, and its picture.
  std::vector<std::uint32_t> drawFrame() {
    // Binding the history target with a clear colour empties it. It is unbound again because a
    // texture cannot be a render target and a shader input at once, and the recorder is cleared
    // afterwards so that this preparation does not count as part of the frame.
    context()->bindTargets(
        RenderTargetSet(kClearColor, 0x00000000, PostStack::instance().feedback.historyTarget.get(), nullptr, 0));
    context()->unbindTargets();
    recorder.clear();
    scene->render(gBuffer());
    return readRgba8(screen()->backBuffer.get());
  }

  // Members are built with the fixture, before SetUp runs, so adapter() must already be valid at
  // that point.
  FrameRecorder recorder{*adapter()};
};

TEST_F(PlatesFrame, PassesConstantsAndPostChainAreTheFramesOwn) {
  // The programs must be watched before the drawing, since their constants are compared from what
  // was recorded during it.
  for (const Shader* program : {scene->normalOffsetShader.get(), scene->gbufferShader.get(),
                                scene->lights.pointLightProgram.get(), scene->dustParticles.renderer->shader.get(),
                                scene->plateParticles.renderer->shader.get()})
    recorder.watch(*program);
  drawFrame();
  // The expected passes hold only in this state. A wrong count or shot stops the test here instead
  // of showing up as a long list of differing draws.
  ASSERT_TRUE(platesMode);
  ASSERT_EQ(scene->shotIndex, kLastCutShot);
  ASSERT_GT(scene->flash, 0.0f);
  ASSERT_EQ(scene->plateParticles.liveCount, kPlateCap);
  ASSERT_EQ(scene->dustParticles.liveCount, kDustCap);

  const UINT figure = scene->bodyGeometry->vertexCount;
  // Each row gives the targets, the depth buffer, what is cleared and the draws in order. Only the
  // first pass into hdrTarget clears it; image lighting and dust must keep what is there. The
  // plates are drawn once as 999 instances of 6 indices, the two lights as two draws of one
  // sphere, and the dust as single points that a geometry shader expands.
  const std::vector<PassRow> expected = {
      {kGBufferTargets,
       "depth buffer",
       Clears::ColorAndDepth,
       {{"gbufferNormalOffsetVS/gbufferNormalOffsetPS", Kind::Draw, scene->platesGeometry->vertexCount},
        {"gbufferVS/gbufferPS", Kind::Draw, figure},
        {"particleMeshInstancedVS/particleMeshInstancedPS", Kind::DrawIndexedInstanced, 6, kPlateCap},
        {"gbufferVS/gbufferPS", Kind::Draw, scene->tetraLayers[0].geometry->vertexCount},
        {"gbufferVS/gbufferPS", Kind::Draw, scene->tetraLayers[1].geometry->vertexCount},
        {"gbufferVS/gbufferPS", Kind::Draw, scene->tetraLayers[2].geometry->vertexCount}}},
      {{"hdrTarget"},
       "",
       Clears::Color,
       {{"pointLightVS/pointLightPS", Kind::DrawIndexed, scene->lights.sphereVolume->indexCount, 0, 2}}},
      {{"bloom A"}, "", Clears::Color, {{"imageLightingVS/imageLightingPSVerticalB", Kind::Draw, 3}}},
      {{"bloom B"}, "", Clears::Color, {{"imageLightingVS/imageLightingPSHorizontalB", Kind::Draw, 3}}},
      {{"hdrTarget"}, "", Clears::None, {{"imageLightingVS/imageLightingPS", Kind::Draw, 3}}},
      {{"hdrTarget"},
       "depth buffer",
       Clears::None,
       {{"pointspritesmainVS/pointspritesmainGS/pointspritesmainPS", Kind::Draw, kDustCap}}},
  };
  expectScenePasses(recorder, expected);

  const Matrix4 view = scene->camera.view();
  const Matrix4& projection = scene->camera.projection;
  Matrix4 viewProjection;
  scene->camera.viewProjection(viewProjection);
  // The shells turned by 0.4 rad per second of scene time, scaled by 20 and lifted by 350.
  const float turn = 0.4f * static_cast<float>(sceneTimer.total);
  const float c = 20.0f * std::cos(turn);
  const float s = 20.0f * std::sin(turn);
  const Matrix4 shellWorld = Matrix4::fromRows({c, 0.0f, -s, 0.0f}, {0.0f, 20.0f, 0.0f, 0.0f}, {s, 0.0f, c, 0.0f},
                                               {0.0f, 350.0f, 0.0f, 1.0f});
  const auto time = static_cast<float>(globalTimer.total);
  // The glow swings between 0.2 and 1.2 times its colour, about once in 4.2 seconds of the global
  // clock.
  const Vector4 glow = platesTetraGlowColor * static_cast<float>(0.5 * std::sin(1.5f * time) + 0.7);
  const Vector4 plateColor{0.45f, 0.35f, 0.45f, 0.0f};
  const Vector4 shellColor{0.25f, 0.25f, 0.25f, 0.0f};
  const Vector4 specular{0.01f, 0.01f, 0.01f, 0.0f};
  ConstantBuffer& plateTransforms = sceneConstants(*scene->normalOffsetShader, 0);
  ConstantBuffer& plateMaterial = sceneConstants(*scene->normalOffsetShader, 1);
  ConstantBuffer& transforms = sceneConstants(*scene->gbufferShader, 0);
  ConstantBuffer& material = sceneConstants(*scene->gbufferShader, 1);
  ConstantBuffer& light = sceneConstants(*scene->lights.pointLightProgram, 1);
  ConstantBuffer& dust = sceneConstants(*scene->dustParticles.renderer->shader, 0);
  ConstantBuffer& rising = sceneConstants(*scene->plateParticles.renderer->shader, 0);
  // Each row names a vertex shader, which of its draws is meant, the buffer, the variable and the
  // value. The draw index matters because one buffer serves several draws and is rewritten between
  // them. Plates and figure have no world matrix of their own, so their world-view is the view
  // alone.
  std::vector<ConstantRow> constants = {
      {"gbufferNormalOffsetVS", 0, &plateMaterial, "gBaseColor", plateColor},
      {"gbufferNormalOffsetVS", 0, &plateMaterial, "gSpecularMapColor", specular},
      {"gbufferNormalOffsetVS", 0, &plateMaterial, "gRoughness", 0.2f},
      {"gbufferNormalOffsetVS", 0, &plateMaterial, "gMetalness", 0.9f},
      {"gbufferNormalOffsetVS", 0, &plateMaterial, "gEmissiveColor", Vector4{}},
      {"gbufferNormalOffsetVS", 0, &plateTransforms, "gWorldViewProj", view * projection},
      {"gbufferNormalOffsetVS", 0, &plateTransforms, "gWorldView", view},
      {"gbufferNormalOffsetVS", 0, &plateTransforms, "gTime", time},
      {"gbufferVS", 0, &material, "gBaseColor", plateColor},
      {"gbufferVS", 0, &material, "gSpecularMapColor", specular},
      {"gbufferVS", 0, &material, "gRoughness", 0.2f},
      {"gbufferVS", 0, &material, "gMetalness", 0.9f},
      {"gbufferVS", 0, &material, "gEmissiveColor", Vector4{}},
      {"gbufferVS", 0, &transforms, "gWorldViewProj", view * projection},
      {"gbufferVS", 0, &transforms, "gWorldView", view},
      {"particleMeshInstancedVS", 0, &rising, "gViewProj", viewProjection},
      {"particleMeshInstancedVS", 0, &rising, "gView", view},
      {"pointLightVS", 0, &light, "gLightPos", Vector4{0.0f, 20.0f, 0.0f, 0.0f}},
      {"pointLightVS", 0, &light, "gLightCol", Vector4{0.78f, 0.15f, 0.15f, 0.0f}},
      {"pointLightVS", 0, &light, "gLightRadius", 1000.0f},
      {"pointLightVS", 0, &light, "gLightBrightness", 500.0f},
      {"pointLightVS", 1, &light, "gLightPos", Vector4{0.0f, -20.0f, 0.0f, 0.0f}},
      {"pointLightVS", 1, &light, "gLightCol", Vector4{0.1f, 0.1f, 0.6f, 0.0f}},
      {"pointLightVS", 1, &light, "gLightRadius", 500.0f},
      {"pointLightVS", 1, &light, "gLightBrightness", 100.0f},
      {"pointspritesmainVS", 0, &dust, "gWorldView", view},
      {"pointspritesmainVS", 0, &dust, "gProj", projection},
  };
  // The three shells: draws 1-3 of the program, one world matrix, the glow on the first only.
  for (std::size_t layer = 0; layer < 3; ++layer) {
    const std::size_t draw = layer + 1;
    // The second and third shells expect a zero glow although they share the first one's buffer,
    // so the scene has to write the value again and not leave the glow behind.
    constants.insert(constants.end(), {
        {"gbufferVS", draw, &material, "gBaseColor", shellColor},
        {"gbufferVS", draw, &material, "gSpecularMapColor", specular},
        {"gbufferVS", draw, &material, "gRoughness", 0.5f},
        {"gbufferVS", draw, &material, "gMetalness", 0.4f},
        {"gbufferVS", draw, &material, "gEmissiveColor", layer == 0 ? glow : Vector4{}},
        {"gbufferVS", draw, &transforms, "gWorldViewProj", shellWorld * viewProjection},
        {"gbufferVS", draw, &transforms, "gWorldView", shellWorld * view},
    });
  }
  expectConstants(recorder, constants, 1e-4f);

  // The order counts as much as the values. Six updates after FX the flash has fallen from 2 to
  // about 1, just where the desync value jumps, so that value is taken from the scene. The
  // strength is 1 because the flash is still running.
  const PostEffectEntry chain[] = {
      defaultPostEntry(PostEffectType::Ssao),
      postEntry(PostEffectType::Feedback, {0.1f, 1.2f}),
      postEntry(PostEffectType::DepthOfField, {0.12f, 5.0f, 0.16071428f}),
      postEntry(PostEffectType::ToneMapping, {1.5f}),
      postEntry(PostEffectType::Fxaa),
      postEntry(PostEffectType::ColorGrade),
      postEntry(PostEffectType::Vhs, {1.0f, scene->vhsParams[1]}),
      postEntry(PostEffectType::Grain, {8.0f, 0.0f}),
  };
  expectPostQueue(recorder, chain);
}

TEST_F(PlatesFrame, TheFinishedFrameIsFiniteAndShowsEveryPass) {
  const std::vector<std::uint32_t> whole =
      expectSteadyFiniteFrame([&] { return drawFrame(); }, readHalf4, scene->hdrTarget.get());

  // Copied because each drawing in the loop below clears the recorder and records anew.
  const std::size_t scenePassCount = recorder.postStart;
  ASSERT_EQ(scenePassCount, 6u);
  for (std::size_t pass = 0; pass < scenePassCount; ++pass) {
    SCOPED_TRACE(testing::Message() << "without pass " << pass);
    // Leaving a pass out must change more than a thousandth of the pixels. A pass that is recorded
    // but hidden by later ones would fail here, though the pass list would still match.
    EXPECT_GT(differingTexels(pictureWithout(recorder, pass, [&] { return drawFrame(); }), whole),
              width() * height() / 1000);
  }
}

// The dust over the lit picture: its far motes spread into faint wide glows, so it touches a good
// share of the picture and each texel only a little.
TEST_F(PlatesFrame, TheDustLiesOverThePictureAsAFaintHaze) {
  drawFrame();
  // Read before the next drawing overwrites the target.
  const std::vector<std::array<float, 4>> lit = readHalf4(scene->hdrTarget.get());
  std::vector<std::array<float, 4>> bare;
  // The target is read inside the callback, straight after the drawing that lacks the dust; the
  // finished picture is only handed back because the helper expects one.
  pictureWithout(recorder, kDustPass, [&] {
    std::vector<std::uint32_t> picture = drawFrame();
    bare = readHalf4(scene->hdrTarget.get());
    return picture;
  });
  int touched = 0;
  double added = 0.0;
  for (std::size_t i = 0; i < lit.size(); ++i) {
    float change = 0.0f;
    // A texel's change is its largest difference in red, green or blue; alpha is left out.
    for (int c = 0; c < 3; ++c) change = std::max(change, std::abs(lit[i][c] - bare[i][c]));
    if (change <= kUnchanged) continue;
    ++touched;
    added += change;
  }
  // More than 4 percent of the texels have to be touched. If none were, this check fails, and the
  // 1 in the divisor below keeps the mean from dividing by zero.
  EXPECT_GT(touched, width() * height() / 25);
  EXPECT_LT(added / std::max(touched, 1), kFaintHaze);
}

}  // namespace
