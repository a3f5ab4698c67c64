// One whole frame halfway through the section, where every pass has work (the pieces parted and
// turned, the surface's arms thinning, the cloud drifting and joined by lines): its update, whose
// cloud step captures the environment cube, and its render, as recorded passes, constants and
// post chain; and its finished picture. The record covers the update because the capture is
// part of the frame: the cube it draws is what the image lighting reflects.

#include "production/metaballs/Metaballs.h"

#include "engine/Geometry.h"
#include "engine/Random.h"
#include "engine/Shader.h"
#include "production/ScenePasses.h"
#include "production/metaballs/MarchingCubesTables.h"
#include "tests/production/SceneFixture.h"
#include "tests/production/SceneFrame.h"
#include "toolkit/MatrixInverse.h"
#include "toolkit/PostStack.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Kind = FrameRecorder::DrawKind;

constexpr std::uint32_t kSeed = 4242;
constexpr double kSectionStart = 89.526458;  // music time, on the global clock
constexpr double kSceneTime = 11.0;  // the ease at 0.875
constexpr double kFrame = 1.0 / 60.0;
constexpr auto kCaptureFaces = static_cast<std::size_t>(CubeCamera::kFaceCount);

const std::string kSky = "basemainVS/basemainPS";
const std::string kSprites = "pointspritesmainVS/pointspritesmainGS/pointspritesmainPS";
const std::string kLines = "linesmainVS/linesmainGS/linesmainPS";
const std::string kSurface = "gpuMCMatmainVS/gpuMCMatmainGS/gpuMCMatmainPS";

class MetaballsFrame : public SceneFixture {
protected:
  void SetUp() override {
    SceneFixture::SetUp();
    setClocks(0.0, 0.0, 0.0);
    seedRandom(kSeed);
    scene = std::make_unique<Metaballs>(screen(), adapter(), context());
    scene->init();
    setClocks(kSectionStart + kSceneTime, kSceneTime, kFrame);
    cloudBefore = scene->cloud.particles;
    nameFrameTargets(recorder, *scene->hdrTarget, scene->imageLighting);
    recorder.name(*scene->cubeCamera.colorCube, "cube");
    recorder.name(*scene->cubeCamera.depthTarget, "cube depth");
  }

  void TearDown() override {
    scene->release();
    scene.reset();
    SceneFixture::TearDown();
  }

  // The frame, recorded afresh from the same cloud (each update drifts it on), and its picture.
  std::vector<std::uint32_t> drawFrame() {
    scene->cloud.particles = cloudBefore;
    recorder.clear();
    scene->update();
    scene->render(gBuffer());
    return readRgba8(screen()->backBuffer.get());
  }

  FrameRecorder recorder{*adapter()};
  std::unique_ptr<Metaballs> scene;
  std::vector<Particle> cloudBefore;
};

TEST_F(MetaballsFrame, PassesConstantsAndPostChainAreTheFramesOwn) {
  for (const Shader* program : {scene->gbufferShader.get(), scene->marchingCubesShader.get(), scene->linesShader.get(),
                                scene->skyBox.shader.get(), scene->lights.pointLightProgram.get(),
                                scene->imageLighting.composite.get(), scene->imageLighting.blurVertical.get()})
    recorder.watch(*program);
  Shader& sprites = *scene->cloud.renderer->shader;
  recorder.watch(sprites);
  drawFrame();
  const auto lineVertices = static_cast<UINT>(metaballsLineVertexCount);
  ASSERT_GT(lineVertices, 0u);

  // The sky box, then the sprites and the lines over it: into each face of the capture and,
  // last, over the lit image.
  const std::vector<DrawRun> skyAndCloud = {
      {kSky, Kind::DrawIndexed, 36}, {kSprites, Kind::Draw, kCloudParticleCount}, {kLines, Kind::Draw, lineVertices}};
  std::vector<PassRow> expected;
  for (int face = 0; face < CubeCamera::kFaceCount; ++face)
    expected.push_back({{"cube[" + std::to_string(face) + "]"}, "cube depth", Clears::ColorAndDepth, skyAndCloud});
  PassRow pieces{kGBufferTargets, "depth buffer", Clears::ColorAndDepth, {}};
  for (const TransformNode& piece : scene->pieces)
    pieces.runs.push_back({"gbufferVS/gbufferPS", Kind::Draw, piece.geometry->vertexCount});
  pieces.runs.push_back({kSurface, Kind::Draw, kGridPointCount});
  expected.push_back(pieces);
  const std::vector<PassRow> lit = {
      {{"hdrTarget"},
       "",
       Clears::Color,
       {{"pointLightVS/pointLightPS", Kind::DrawIndexed, scene->lights.sphereVolume->indexCount, 0, 6}}},
      {{"bloom A"}, "", Clears::Color, {{"imageLightingVS/imageLightingPSVerticalB", Kind::Draw, 3}}},
      {{"bloom B"}, "", Clears::Color, {{"imageLightingVS/imageLightingPSHorizontalB", Kind::Draw, 3}}},
      {{"hdrTarget"}, "", Clears::None, {{"imageLightingVS/imageLightingPS", Kind::Draw, 3}}},
      {{"hdrTarget"}, "depth buffer", Clears::None, skyAndCloud},
  };
  expected.insert(expected.end(), lit.begin(), lit.end());
  expectScenePasses(recorder, expected);

  const float t = static_cast<float>(kSceneTime);
  const Camera& camera = scene->camera;
  const Matrix4 view = camera.view();
  const Matrix4& projection = camera.projection;
  ConstantBuffer& skyConstants = sceneConstants(*scene->skyBox.shader, 0);
  ConstantBuffer& spriteConstants = sceneConstants(sprites, 0);
  ConstantBuffer& lineConstants = sceneConstants(*scene->linesShader, 0);
  ConstantBuffer& pieceTransforms = sceneConstants(*scene->gbufferShader, 0);
  ConstantBuffer& pieceMaterial = sceneConstants(*scene->gbufferShader, 1);
  ConstantBuffer& surface = sceneConstants(*scene->marchingCubesShader, 0);
  ConstantBuffer& surfaceTables = sceneConstants(*scene->marchingCubesShader, 1);
  ConstantBuffer& light = sceneConstants(*scene->lights.pointLightProgram, 1);
  ConstantBuffer& composite = sceneConstants(*scene->imageLighting.composite, 0);
  ConstantBuffer& blur = sceneConstants(*scene->imageLighting.blurVertical, 0);

  std::vector<ConstantRow> rows;
  // The six faces' views from the centre with the cube's projection, then the scene camera's.
  for (std::size_t i = 0; i <= kCaptureFaces; ++i) {
    const bool face = i < kCaptureFaces;
    const Matrix4 drawView = face ? scene->cubeCamera.faceViews[i] : view;
    const Matrix4& drawProjection = face ? scene->cubeCamera.projection : projection;
    rows.push_back({"basemainVS", i, &skyConstants, "gWorldViewProj", drawView * drawProjection});
    rows.push_back({"pointspritesmainVS", i, &spriteConstants, "gWorldView", drawView});
    rows.push_back({"pointspritesmainVS", i, &spriteConstants, "gProj", drawProjection});
    rows.push_back({"linesmainVS", i, &lineConstants, "gWorldView", drawView});
    rows.push_back({"linesmainVS", i, &lineConstants, "gProj", drawProjection});
    rows.push_back({"linesmainVS", i, &lineConstants, "gWidth", 0.01f});
  }
  // The pieces and the surface share the metal; the pieces' world matrices carry the centres.
  for (const auto& [buffer, program] :
       {std::pair{&pieceMaterial, "gbufferVS"}, std::pair{&surfaceTables, "gpuMCMatmainVS"}}) {
    rows.push_back({program, 0, buffer, "gBaseColor", Vector4{0.15f, 0.15f, 0.15f, 0.0f}});
    rows.push_back({program, 0, buffer, "gSpecularMapColor", Vector4{0.1f, 0.1f, 0.1f, 0.0f}});
    rows.push_back({program, 0, buffer, "gRoughness", 0.05f});
    rows.push_back({program, 0, buffer, "gMetalness", 0.5f});
    rows.push_back({program, 0, buffer, "gEmissiveColor", Vector4{}});
  }
  for (int j = 0; j < kPieceCount; ++j) {
    const Matrix4 world = pieceWorld(j, t, scene->pieceDirections[j]);
    const auto draw = static_cast<std::size_t>(j);
    rows.push_back({"gbufferVS", draw, &pieceTransforms, "gWorldViewProj", world * view * projection});
    rows.push_back({"gbufferVS", draw, &pieceTransforms, "gWorldView", world * view});
    rows.push_back({"gpuMCMatmainVS", 0, &surface, "gPositions", metaballCentre(scene->pieceMarkers[j], world), draw});
  }
  rows.push_back({"gpuMCMatmainVS", 0, &surface, "gWorldView", view});
  rows.push_back({"gpuMCMatmainVS", 0, &surface, "gProj", projection});
  rows.push_back({"gpuMCMatmainVS", 0, &surface, "gScale", Vector4{0.02f, 3.0f, 1.0f, 0.0f}});
  rows.push_back({"gpuMCMatmainVS", 0, &surface, "gGlobalTime", t});
  rows.push_back({"gpuMCMatmainVS", 0, &surface, "gEffectTime", 0.875f});
  // Five lights circling above, the sixth fixed and yellower.
  for (std::size_t j = 0; j < 6; ++j) {
    const bool moving = j < kMovingLightCount;
    rows.push_back({"pointLightVS", j, &light, "gLightPos",
                    moving ? movingLightPosition(static_cast<int>(j), t) : Vector4{10.0f, 30.0f, 10.0f, 0.0f}});
    rows.push_back({"pointLightVS", j, &light, "gLightCol", moving ? Vector4{1, 1, 1, 0} : Vector4{1, 1, 0.5f, 0}});
    rows.push_back({"pointLightVS", j, &light, "gLightRadius", moving ? 100.0f : 200.0f});
    rows.push_back({"pointLightVS", j, &light, "gLightBrightness", 100.0f});
  }
  // The blur's radius, then the composite's camera and bloom intensity.
  Matrix4 viewProjection;
  camera.viewProjection(viewProjection);
  const Vector4 eye{camera.eye.x, camera.eye.y, camera.eye.z, 0.0f};
  rows.push_back({"imageLightingVS", 0, &blur, "gEmissiveBloomRadius", 50.0f});
  rows.push_back({"imageLightingVS", 2, &composite, "gInvWorldViewProj", inverse(viewProjection)});
  rows.push_back({"imageLightingVS", 2, &composite, "gInvView", camera.basis()});
  rows.push_back({"imageLightingVS", 2, &composite, "gEyePos", eye});
  rows.push_back({"imageLightingVS", 2, &composite, "gEmissiveBloomIntensity", 0.5f});
  expectConstants(recorder, rows, 1e-4f);

  // The marching-cubes tables, byte for byte as they lie in memory.
  const FrameRecorder::DrawRecord& surfaceDraw = *recorder.drawsOf("gpuMCMatmainVS").at(0);
  ConstantBuffer& triangles = sceneConstants(*scene->marchingCubesShader, 2);
  struct Table {
    const ConstantBuffer* buffer;
    const char* name;
    const void* source;
    std::size_t size;
  };
  const Table tables[] = {{&surfaceTables, "a2fVertexOffset", mcCornerOffsets, sizeof mcCornerOffsets},
                          {&surfaceTables, "a2fEdgeDirection", mcEdgeDirections, sizeof mcEdgeDirections},
                          {&surfaceTables, "a2iEdgeConnection", mcEdgeConnections, sizeof mcEdgeConnections},
                          {&surfaceTables, "aiCubeEdgeFlags", mcEdgeFlags, sizeof mcEdgeFlags},
                          {&triangles, "a2iTriangleConnectionTable", mcTriangleTable.data(), sizeof mcTriangleTable}};
  for (const Table& table : tables) {
    SCOPED_TRACE(table.name);
    const FrameRecorder::Constants* written = surfaceDraw.writtenTo(*table.buffer);
    ASSERT_NE(written, nullptr);
    const std::vector<std::uint8_t> bytes = written->variable(table.name);
    ASSERT_EQ(bytes.size(), table.size);
    EXPECT_EQ(std::memcmp(bytes.data(), table.source, table.size), 0);
  }

  // Focused at the eye's distance from the centre, with the occlusion's last values left in.
  const float focus = std::sqrt(dot3(camera.eye, camera.eye));
  const PostEffectEntry chain[] = {
      postEntry(PostEffectType::Ssao, {0.1f, 1.2f, 0.02f, 1.0f, 0.008f, 0.0f}),
      postEntry(PostEffectType::DepthOfField, {0.35f, focus, 0.16071428f, 1.0f, 0.008f, 0.0f}),
      postEntry(PostEffectType::ToneMapping, {1.0f}),
      postEntry(PostEffectType::ColorGrade),
      postEntry(PostEffectType::Fxaa),
  };
  expectPostQueue(recorder, chain);
}

TEST_F(MetaballsFrame, TheFinishedFrameIsFiniteAndShowsEveryPass) {
  const std::vector<std::uint32_t> whole =
      expectSteadyFiniteFrame([&] { return drawFrame(); }, readHalf4, scene->hdrTarget.get());

  const std::size_t scenePassCount = recorder.postStart;
  ASSERT_EQ(scenePassCount, 12u);
  // Each pass left out, and each kind of draw of the passes that make several.
  struct Part {
    std::string what;
    decltype(FrameRecorder::leaveOut) leaveOut;
  };
  std::vector<Part> parts;
  for (std::size_t pass = 0; pass < scenePassCount; ++pass) {
    // The bloom blurs the emissive colour, which the scene's metal does not have: its two
    // passes draw black.
    const std::string& target = recorder.passes[pass].colorTargets.front();
    if (target == "bloom A" || target == "bloom B") continue;
    parts.push_back({"pass " + std::to_string(pass) + " (" + target + ")",
                     [pass](std::size_t index, const FrameRecorder::DrawRecord&) { return index == pass; }});
  }
  // The capture's passes come first, one a face.
  auto draws = [](const std::string& what, bool captured, const std::string& programs) {
    return Part{what, [=](std::size_t pass, const FrameRecorder::DrawRecord& draw) {
                  return (pass < kCaptureFaces) == captured && programsOf(draw) == programs;
                }};
  };
  for (const auto& [what, programs] :
       {std::pair{"sky", kSky}, std::pair{"sprites", kSprites}, std::pair{"lines", kLines}}) {
    parts.push_back(draws(std::string("the captured ") + what, true, programs));
    parts.push_back(draws(std::string("the ") + what, false, programs));
  }
  parts.push_back(draws("the pieces", false, "gbufferVS/gbufferPS"));
  parts.push_back(draws("the surface", false, kSurface));

  const int enough = width() * height() / 1000;
  for (const Part& part : parts) {
    SCOPED_TRACE("without " + part.what);
    EXPECT_GT(differingTexels(pictureWithoutDraws(recorder, part.leaveOut, [&] { return drawFrame(); }), whole), enough);
  }
}

}  // namespace
