// One whole frame late in the section, where every pass has work (the particles streaming, the
// fifth cut's view with the sky behind the rings, the VHS distortion running) and the lamp at
// its brightest (its second flash a frame before): its passes, constants and post chain as
// recorded, and its finished picture.

#include "engine/Shader.h"
#include "production/ScenePasses.h"
#include "tests/production/SceneFrame.h"
#include "tests/production/jalousies/JalousiesFixture.h"
#include "toolkit/PostStack.h"

#include <vector>

namespace {

using Kind = FrameRecorder::DrawKind;

constexpr double kFrameTime = 21.0;  // after the VHS distortion sets in at 20.70008 s
constexpr double kParticleLead = 1.5;  // one particle life: the stream at its full length
// Five cuts from a count of zero bring the scene to preset 1, which the first test asserts before
// comparing anything.
constexpr int kCuts = 5;

// Brings the scene to one fixed moment in SetUp and then only draws it. The tests call drawFrame,
// which renders without updating, so clock, particles and lamp stay the same however often the
// frame is repeated; the recorder keeps the passes, constants and post entries of the latest
// drawing.
class JalousiesFrame : public JalousiesTest {
protected:
  void SetUp() override {
    JalousiesTest::SetUp();
    for (int cut = 0; cut < kCuts; ++cut) send("CAM");
    send("BLYSK");
    // Runs 90 updates, from 19.5 s to about 20.983 s. Stopping half a frame early keeps rounding
    // in the summed t from adding a step at 21 s, which the last update below already covers.
    for (double t = kFrameTime - kParticleLead; t < kFrameTime - kFrame / 2; t += kFrame) updateAt(t);
    // Sent after the loop, so a single update lies between this flash and the drawn frame and the
    // lamp has hardly begun to fade.
    send("BLYSK");
    updateAt(kFrameTime);
    // Needs the targets that init creates, so it comes after the base SetUp; the names it gives
    // are the ones the expected passes use.
    nameFrameTargets(recorder, *scene->hdrTarget, scene->imageLighting);
  }

  // The frame, recorded afresh, and its picture.
  std::vector<std::uint32_t> drawFrame() {
    // Drops the previous drawing's record, so repeated calls do not pile up passes.
    recorder.clear();
    scene->render(gBuffer());
    return readRgba8(screen()->backBuffer.get());
  }

  // Built with the fixture object, before SetUp runs, so adapter() must already be usable at
  // construction.
  FrameRecorder recorder{*adapter()};
};

TEST_F(JalousiesFrame, PassesConstantsAndPostChainAreTheFramesOwn) {
  // The programs are watched before the frame is drawn, since the checks need the constants as
  // each draw saw them.
  for (const Shader* program : {scene->ringShader.get(), scene->lampShader.get(),
                                scene->lightSet.pointLightProgram.get(), scene->skyBox.shader.get()})
    recorder.watch(*program);
  drawFrame();
  // The particle pass draws one point per live particle, so with none alive its expected row would
  // mean nothing.
  ASSERT_GT(scene->particles.liveCount, 0);
  ASSERT_EQ(scene->presetIndex, 1);

  // The rows are in drawing order. An empty depth name means no depth buffer is bound. The light
  // pass clears the lit image, so the later passes that add to it must not. Counts that depend on
  // the scene are read from its objects; the three-vertex draws each cover the screen with one
  // triangle.
  const std::vector<PassRow> expected = {
      {kGBufferTargets,
       "depth buffer",
       Clears::ColorAndDepth,
       {{"jalousiesGBufferVS/jalousiesGBufferGS/jalousiesGBufferPS", Kind::DrawIndexed, 36000},
        {"gbufferVS/gbufferPS", Kind::DrawIndexed, scene->lampGeometry->indexCount}}},
      {{"hdrTarget"},
       "",
       Clears::Color,
       {{"pointLightVS/pointLightPS", Kind::DrawIndexed, scene->lightSet.sphereVolume->indexCount}}},
      {{"hdrTarget"},
       "depth buffer",
       Clears::None,
       {{"pointspritesmainVS/pointspritesmainGS/pointspritesmainPS", Kind::Draw,
         static_cast<UINT>(scene->particles.liveCount)}}},
      {{"bloom A"}, "", Clears::Color, {{"imageLightingVS/imageLightingPSVerticalB", Kind::Draw, 3}}},
      {{"bloom B"}, "", Clears::Color, {{"imageLightingVS/imageLightingPSHorizontalB", Kind::Draw, 3}}},
      {{"hdrTarget"}, "", Clears::None, {{"imageLightingVS/imageLightingPS", Kind::Draw, 3}}},
      {{"hdrTarget"}, "depth buffer", Clears::None, {{"basemainVS/basemainPS", Kind::DrawIndexed, 36}}},
  };
  expectScenePasses(recorder, expected);

  // The rings have no world matrix of their own, so their world-view is the view itself. The
  // lamp's translation goes on the left, as the product order is world, view, projection.
  const Matrix4 view = scene->camera.view();
  const Matrix4& projection = scene->camera.projection;
  const Matrix4 lampWorld = Matrix4::translation(0.243f, 0.276f, 0.0f);
  ConstantBuffer& ringTransforms = sceneConstants(*scene->ringShader, 0);
  ConstantBuffer& ringMaterial = sceneConstants(*scene->ringShader, 1);
  ConstantBuffer& lampTransforms = sceneConstants(*scene->lampShader, 0);
  ConstantBuffer& lampMaterial = sceneConstants(*scene->lampShader, 1);
  ConstantBuffer& light = sceneConstants(*scene->lightSet.pointLightProgram, 1);
  ConstantBuffer& sky = sceneConstants(*scene->skyBox.shader, 0);
  // The flash changes this colour, and both the lamp's emissive and the point light must carry it
  // in the same frame.
  const Vector4 lampColour = jalousiesLightColour;
  expectConstants(recorder, {
      {"jalousiesGBufferVS", 0, &ringMaterial, "gBaseColor", Vector4{0.99f, 0.99f, 0.99f, 0.0f}},
      {"jalousiesGBufferVS", 0, &ringMaterial, "gSpecularMapColor", Vector4{0.01f, 0.01f, 0.01f, 0.0f}},
      {"jalousiesGBufferVS", 0, &ringMaterial, "gRoughness", 0.03f},
      {"jalousiesGBufferVS", 0, &ringMaterial, "gMetalness", 0.99f},
      {"jalousiesGBufferVS", 0, &ringMaterial, "gEmissiveColor", Vector4{}},
      {"jalousiesGBufferVS", 0, &ringTransforms, "gWorldViewProj", view * projection},
      {"jalousiesGBufferVS", 0, &ringTransforms, "gWorldView", view},
      {"jalousiesGBufferVS", 0, &ringTransforms, "gProj", projection},
      {"jalousiesGBufferVS", 0, &ringTransforms, "gScale", Vector4{0.01f, 0.02f, 0.4f, 0.0f}},
      {"gbufferVS", 0, &lampMaterial, "gBaseColor", Vector4{0.99f, 0.99f, 0.99f, 0.0f}},
      {"gbufferVS", 0, &lampMaterial, "gRoughness", 0.03f},
      {"gbufferVS", 0, &lampMaterial, "gEmissiveColor", lampColour},
      {"gbufferVS", 0, &lampTransforms, "gWorldViewProj", lampWorld * view * projection},
      {"gbufferVS", 0, &lampTransforms, "gWorldView", lampWorld * view},
      {"pointLightVS", 0, &light, "gLightPos", Vector4{}},
      {"pointLightVS", 0, &light, "gLightCol", lampColour},
      {"pointLightVS", 0, &light, "gLightRadius", 200.0f},
      {"pointLightVS", 0, &light, "gLightBrightness", jalousiesLampBrightness},
      {"basemainVS", 0, &sky, "gColor", Vector4{1.0f, 0.2f, 0.1f, 0.0f}},
  }, 1e-4f);

  // Order counts as well as content. Only the depth of field and VHS entries differ from their
  // defaults, and the VHS one takes its second parameter from the scene's current desync.
  const PostEffectEntry chain[] = {
      defaultPostEntry(PostEffectType::Ssao),
      postEntry(PostEffectType::DepthOfField, {0.77f, 24.0f, 0.2f}),
      defaultPostEntry(PostEffectType::ToneMapping),
      defaultPostEntry(PostEffectType::Fxaa),
      defaultPostEntry(PostEffectType::ColorGrade),
      defaultPostEntry(PostEffectType::Grain),
      postEntry(PostEffectType::Vhs, {1.0f, scene->vhsDesync}),
  };
  expectPostQueue(recorder, chain);
  // The frame lies 0.29992 s after the distortion sets in, so a zero here would mean that the VHS
  // entry was compared while idle.
  EXPECT_GT(scene->vhsDesync, 0.0f);
}

TEST_F(JalousiesFrame, TheFinishedFrameIsFiniteAndShowsEveryPass) {
  const std::vector<std::uint32_t> whole =
      expectSteadyFiniteFrame([&] { return drawFrame(); }, readHalf4, scene->hdrTarget.get());

  // Copied before the loop, because each drawFrame clears the recorder and fills it again.
  const std::size_t scenePassCount = recorder.postStart;
  ASSERT_EQ(scenePassCount, 7u);
  for (std::size_t pass = 0; pass < scenePassCount; ++pass) {
    SCOPED_TRACE(testing::Message() << "without pass " << pass);
    // Draws the frame once more with one pass left out and counts the texels that change. More
    // than a thousandth of the screen must differ, with integer division: 640 by 360 would give
    // 230.
    EXPECT_GT(differingTexels(pictureWithout(recorder, pass, [&] { return drawFrame(); }), whole),
              width() * height() / 1000);
  }
}

}  // namespace
