// One frame of the scene: the draws and constants it issues, and what reaches its targets.

#include "engine/Context.h"
#include "engine/Geometry.h"
#include "engine/RenderTargetSet.h"
#include "engine/Shader.h"
#include "production/ScenePasses.h"
#include "tests/production/cosmicgate/CosmicGateFixture.h"
#include "tools/headless/FrameRecorder.h"
#include "toolkit/PassSetup.h"

namespace {

constexpr int kRings = CosmicGate::kRingCount;
// The helmet shell's base colour and metalness, as the G-buffer holds them.
constexpr float kHelmetBase = 0.16470589f;
constexpr float kHelmetMetalness = 0.2f;
constexpr float kMaterialTolerance = 2e-3f;
constexpr float kFarAlongTheTunnel = 100.0f;
// Where a ring's light passes the helmet on the side the close view sees, half a unit from it.
constexpr Vector4 kBesideTheHelmet{0.42f, 0.28f, 255.4f, 0.0f};
// Display values of the helmet's mean: how much a passing light adds at least, and the mean
// below which the shell still shows its shading.
constexpr double kLitUp = 20.0;
constexpr double kReadableMean = 190.0;

void expectMatrix(const Matrix4& actual, const Matrix4& expected) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual.m[r][c], expected.m[r][c], 1e-4f) << r << "," << c;
}

void expectVector(const Vector4& actual, const Vector4& expected) {
  EXPECT_FLOAT_EQ(actual.x, expected.x);
  EXPECT_FLOAT_EQ(actual.y, expected.y);
  EXPECT_FLOAT_EQ(actual.z, expected.z);
  EXPECT_FLOAT_EQ(actual.w, expected.w);
}

// How many of the recorded draws found the buffer written since the draw before.
int writesOf(const FrameRecorder& recorder, const ConstantBuffer& constants) {
  int count = 0;
  for (const FrameRecorder::Pass& pass : recorder.passes)
    for (const FrameRecorder::DrawRecord& draw : pass.draws) count += draw.writtenTo(constants) != nullptr;
  return count;
}

bool covered(const std::array<float, 4>& normalDepth) {
  return normalDepth[0] * normalDepth[0] + normalDepth[1] * normalDepth[1] + normalDepth[2] * normalDepth[2] > 0.5f;
}

class CosmicGateFrame : public CosmicGateTest {
protected:
  // The rings twisted and drifting off the axis, as any frame leaves them.
  void moveRings() {
    setClocks(17.0, 17.0, 1.0 / 30.0);
    scene->update();
  }

  // The scripted camera selected, but standing on the tunnel axis looking along it.
  void standOnTheAxis() {
    scene->presetIndex = CosmicGate::kScriptedPreset;
    scene->camera.lookAt({0, 0, 150, 0}, {0, 0, 160, 0}, {0, 1, 0, 0});
  }

  std::vector<std::array<float, 4>> lit() { return readHalf4(scene->hdrTarget.get()); }

  // The mean display value (0-255) of the helmet shell's texels in the back buffer, told by
  // their material in the G-buffer.
  double helmetMean() {
    const auto base = readHalf4(gBuffer().textures[0].get());
    const auto pixels = readRgba8(screen()->backBuffer.get());
    double sum = 0;
    int count = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      if (std::abs(base[i][0] - kHelmetBase) > kMaterialTolerance || std::abs(base[i][3] - kHelmetMetalness) > kMaterialTolerance)
        continue;
      sum += ((pixels[i] & 0xFF) + ((pixels[i] >> 8) & 0xFF) + ((pixels[i] >> 16) & 0xFF)) / 3.0;
      ++count;
    }
    EXPECT_GT(count, width() * height() / 20) << "the helmet fills part of the close view";
    return count ? sum / count : 0.0;
  }
};

TEST_F(CosmicGateFrame, EachDrawHasItsOwnConstantsMapped) {
  ConstantBuffer& capture = sceneConstants(*scene->environmentShader, 0);
  ConstantBuffer& ringTransforms = sceneConstants(*scene->kaleidoscopeShader, 0);
  ConstantBuffer& ringMaterial = sceneConstants(*scene->kaleidoscopeShader, 1);
  ConstantBuffer& figureTransforms = sceneConstants(*scene->gbufferShader, 0);
  ConstantBuffer& figureMaterial = sceneConstants(*scene->gbufferShader, 1);
  ConstantBuffer& glass = sceneConstants(*scene->glassShader, 0);
  FrameRecorder recorder(*adapter());
  for (const ConstantBuffer* constants : {&capture, &ringTransforms, &ringMaterial, &figureTransforms, &figureMaterial, &glass})
    recorder.watch(*constants);
  moveRings();
  scene->render(gBuffer());

  const auto captureDraws = recorder.drawsOf("envMatVS");
  ASSERT_EQ(captureDraws.size(), static_cast<std::size_t>(6 * 2 * kRings));
  for (std::size_t i = 0; i < captureDraws.size(); ++i) {
    const FrameRecorder::Constants* constants = captureDraws[i]->writtenTo(capture);
    ASSERT_NE(constants, nullptr) << i;
    const bool inner = i / kRings % 2 == 1;
    expectVector(constants->vector("gColor"), inner ? Vector4{100, 100, 100, 100} : Vector4{0.3f, 0.3f, 0.3f, 1.0f});
    const int face = static_cast<int>(i / (2 * kRings));
    expectMatrix(constants->matrix("gWorldViewProj"),
                 scene->ringWorld[i % kRings] * scene->cubeCamera.faceViews[face] * scene->cubeCamera.projection);
  }

  const auto ringDraws = recorder.drawsOf("gbufferKaleidoscopeVS");
  ASSERT_EQ(ringDraws.size(), static_cast<std::size_t>(2 * 2 * kRings));
  for (std::size_t i = 0; i < ringDraws.size(); ++i) {
    const FrameRecorder::Constants* constants = ringDraws[i]->writtenTo(ringTransforms);
    ASSERT_NE(constants, nullptr) << i;
    EXPECT_EQ(constants->matrix("gWorldViewN").m[2][1], constants->matrix("gWorldView").m[2][1]);
    expectMatrix(constants->matrix("gWorldViewN"), constants->matrix("gWorldView"));
    EXPECT_EQ(ringDraws[i]->writtenTo(ringMaterial) != nullptr, i % kRings == 0) << i;
  }
  EXPECT_EQ(writesOf(recorder, ringMaterial), 4);
  const FrameRecorder::Constants& innerMaterial = *ringDraws[kRings]->writtenTo(ringMaterial);
  expectVector(innerMaterial.vector("gEmissiveColor"), {1, 0.5f, 0.25f, 0});
  expectVector(ringDraws[0]->writtenTo(ringMaterial)->vector("gEmissiveColor"), {});

  const auto figureDraws = recorder.drawsOf("gbufferVS");
  ASSERT_EQ(figureDraws.size(), 3u);
  for (const FrameRecorder::DrawRecord* draw : figureDraws) {
    EXPECT_NE(draw->writtenTo(figureTransforms), nullptr);
    EXPECT_NE(draw->writtenTo(figureMaterial), nullptr);
  }
  EXPECT_FLOAT_EQ(figureDraws[1]->writtenTo(figureMaterial)->vector("gBaseColor").x, 74.0f / 255.0f);

  const auto glassDraws = recorder.drawsOf("glassMatVS");
  ASSERT_EQ(glassDraws.size(), 1u);
  const FrameRecorder::Constants& glassConstants = *glassDraws[0]->writtenTo(glass);
  expectVector(glassConstants.vector("gColor"), {0.2f, 0.2f, 0.3f, 0.84f});
  expectVector(glassConstants.vector("gEyePos"), {scene->camera.eye.x, scene->camera.eye.y, scene->camera.eye.z, 0});
  expectMatrix(glassConstants.matrix("gWorld"), Matrix4::scaling(0.15f, 0.15f, 0.15f) * Matrix4::translation(0, 0, 256));
}

// The second of the two ring draws: mirrored only with the scripted camera and a mode other
// than 0, its plane normal always the first one's negated.
TEST_F(CosmicGateFrame, TheSecondRingDrawMirrorsOnlyOnTheScriptedCamera) {
  const Matrix4 mirrorX = Matrix4::scaling(-1, 1, 1);
  const Matrix4 mirrorY = Matrix4::scaling(1, -1, 1);
  const Matrix4 none = Matrix4::identity();
  struct Case {
    std::uint32_t mode;
    std::int32_t preset;
    const Matrix4& mirror;
    Vector4 normal;
  };
  moveRings();
  for (const Case& c : {Case{2, 0, mirrorX, {1, 0, 0, 0}}, Case{1, 0, mirrorY, {0, 1, 0, 0}},
                        Case{0, 0, none, {1, 0, 0, 0}}, Case{2, 1, none, {1, 0, 0, 0}}, Case{1, 3, none, {0, 1, 0, 0}}}) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " preset " << c.preset);
    ConstantBuffer& transforms = sceneConstants(*scene->kaleidoscopeShader, 0);
    ConstantBuffer& material = sceneConstants(*scene->kaleidoscopeShader, 1);
    FrameRecorder recorder(*adapter());
    recorder.watch(transforms);
    recorder.watch(material);
    scene->kaleidoscopeMode = c.mode;
    scene->presetIndex = c.preset;
    scene->render(gBuffer());

    const auto draws = recorder.drawsOf("gbufferKaleidoscopeVS");
    ASSERT_EQ(draws.size(), static_cast<std::size_t>(4 * kRings));
    expectVector(draws[0]->writtenTo(material)->vector("gKaleidoscopeNormal"), c.normal);
    expectVector(draws[2 * kRings]->writtenTo(material)->vector("gKaleidoscopeNormal"), c.normal * -1.0f);
    expectVector(draws[2 * kRings]->writtenTo(material)->vector("gKaleidoscopePosition"), {});
    for (int j : {0, 7, 63}) {
      expectMatrix(draws[static_cast<std::size_t>(j)]->writtenTo(transforms)->matrix("gWorld"), scene->ringWorld[j]);
      expectMatrix(draws[static_cast<std::size_t>(2 * kRings + j)]->writtenTo(transforms)->matrix("gWorld"),
                   scene->ringWorld[j] * c.mirror);
    }
  }
}

// The ring program alone: a ring facing the camera, cut by a plane through its centre.
TEST_F(CosmicGateFrame, TheRingProgramKeepsOnlyTheSideTheNormalPointsTo) {
  Camera camera;
  camera.lookAt({0, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0});
  camera.updateProjection(width(), height());
  const Matrix4 world = scene->ringWorld[0] * Matrix4::translation(0, 0, 30);
  Shader& program = *scene->kaleidoscopeShader;
  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    bindGBufferPass(*context(), gBuffer(), screen()->depthBuffer.get(), 0x000000FF);
    ConstantBuffer& material = sceneConstants(program, 1);
    material.map();
    setMaterial(material, {{0.5f, 0.5f, 0.5f, 0}, {}, 0.5f, 0.5f, {1, 0.5f, 0.25f, 0}});
    material.setVariable("gKaleidoscopeNormal", Vector4{side, 0, 0, 0});
    material.setVariable("gKaleidoscopePosition", Vector4{});
    material.unmap();
    ConstantBuffer& transforms = sceneConstants(program, 0);
    transforms.map();
    Matrix4 viewProjection;
    camera.viewProjection(viewProjection);
    transforms.setMatrix("gWorldViewProj", world * viewProjection);
    transforms.setMatrix("gWorldView", world * camera.view());
    transforms.setMatrix("gWorldViewN", world * camera.view());
    transforms.setMatrix("gWorld", world);
    transforms.unmap();
    for (const TransformNode* ring : {&scene->outerRing, &scene->innerRing}) drawWhole(*context(), program, *ring->geometry);
    context()->unbindTargets();

    const auto normals = readHalf4(gBuffer().textures[1].get());
    int kept = 0, wrongSide = 0;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) {
        if (!covered(normals[static_cast<std::size_t>(y * width() + x)])) continue;
        const bool right = x >= width() / 2;
        (right == (side > 0) ? kept : wrongSide) += 1;
      }
    EXPECT_GT(kept, 2000);
    EXPECT_EQ(wrongSide, 0);
  }
}

// Seen down the tunnel axis, the mirror across x = 0 makes the rings' G-buffer symmetric left
// to right; without it the twisted, drifting rings are not.
TEST_F(CosmicGateFrame, TheMirrorMakesTheGBufferSymmetric) {
  moveRings();
  standOnTheAxis();
  struct Case {
    std::uint32_t mode;
    bool symmetric;
  };
  for (const Case& c : {Case{2, true}, Case{0, false}}) {
    SCOPED_TRACE(c.mode);
    scene->kaleidoscopeMode = c.mode;
    scene->render(gBuffer());
    const auto normals = readHalf4(gBuffer().textures[1].get());
    const auto emissive = readHalf4(gBuffer().textures[3].get());
    int coveredCount = 0, unlike = 0, glowing = 0;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) {
        const std::size_t here = static_cast<std::size_t>(y * width() + x);
        const std::size_t across = static_cast<std::size_t>(y * width() + (width() - 1 - x));
        coveredCount += covered(normals[here]);
        glowing += emissive[here][0] > 0.5f;
        unlike += covered(normals[here]) != covered(normals[across]) ||
                  (emissive[here][0] > 0.5f) != (emissive[across][0] > 0.5f);
      }
    EXPECT_GT(coveredCount, width() * height() / 4);
    EXPECT_GT(glowing, 500);
    if (c.symmetric)
      EXPECT_LT(unlike, coveredCount / 100);
    else
      EXPECT_GT(unlike, coveredCount / 20);
  }
}

// Exposure 0 at the end of the fade gives black through the rest of the chain: the grade keeps
// black, the grain has not faded in, the VHS pass is off.
TEST_F(CosmicGateFrame, TransitionOutFadesTheFrameToBlack) {
  scene->onEventBegin(event("Transition Out"));
  for (float progress : {0.0f, 1.0f}) {
    SCOPED_TRACE(progress);
    scene->onEventProgress(event("Transition Out"), progress);
    scene->render(gBuffer());
    const auto pixels = readRgba8(screen()->backBuffer.get());
    double sum = 0;
    int lit = 0;
    for (std::uint32_t p : pixels) {
      const int r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
      sum += r + g + b;
      lit += r + g + b > 0;
    }
    const double mean = sum / (3.0 * static_cast<double>(pixels.size()));
    if (progress == 1.0f)
      EXPECT_EQ(lit, 0) << "texels not black";
    else
      EXPECT_GT(mean, 12.0);
  }
}

// A ring's light passing the helmet half a unit from it, on the side the close view sees, lights
// it up but does not wash it out: its mean stays far from white.
TEST_F(CosmicGateFrame, ARingLightPassingTheHelmetLightsItWithoutWashingItOut) {
  scene->onEventBegin(event("Transition Out"));
  for (const auto& light : scene->lights.pointLights) light->position = {0.0f, 0.0f, kFarAlongTheTunnel, 0.0f};
  scene->render(gBuffer());
  const double unlit = helmetMean();
  scene->lights.pointLights[0]->position = kBesideTheHelmet;
  scene->render(gBuffer());
  const double lit = helmetMean();
  EXPECT_GT(lit, unlit + kLitUp);
  EXPECT_LT(lit, kReadableMean);
}

// The visor reflects the cube capture: with a black cube in its place the glass goes darker.
TEST_F(CosmicGateFrame, TheVisorReflectsTheCaptureCube) {
  scene->applyPreset(1);
  scene->render(gBuffer());
  const auto withCapture = lit();

  CubeCamera dark;
  dark.init(adapter(), {}, 16);
  for (int face = 0; face < CubeCamera::kFaceCount; ++face)
    context()->bindTargets(RenderTargetSet(kClearColor | kClearDepthStencil, 0x000000FF, dark.colorCube.get(), dark.depthTarget.get(), face));
  context()->unbindTargets();
  scene->glassShader->setTexture(0, dark.colorCube.get(), passSampler(adapter(), kSamplerBilinearWrap));
  scene->render(gBuffer());
  const auto withDark = lit();
  scene->glassShader->setTexture(0, scene->cubeCamera.colorCube.get(), passSampler(adapter(), kSamplerBilinearWrap));

  int changed = 0, brighter = 0;
  for (std::size_t i = 0; i < withCapture.size(); ++i) {
    const float before = withCapture[i][0] + withCapture[i][1] + withCapture[i][2];
    const float after = withDark[i][0] + withDark[i][1] + withDark[i][2];
    if (before == after) continue;
    ++changed;
    brighter += before > after;
  }
  EXPECT_GT(changed, width() * height() / 100) << "the visor covers part of the close view";
  EXPECT_GT(brighter, changed * 9 / 10) << "the capture's bright rings show in the glass";
}

}  // namespace
