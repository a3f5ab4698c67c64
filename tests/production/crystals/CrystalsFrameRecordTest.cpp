// One whole frame late in the section, where every pass has work (seven of the nine tiles in
// view, the ground, the obelisk and the swarm flying ahead of the camera): its passes,
// constants and post chain as recorded, and its finished picture.

#include "engine/Random.h"
#include "engine/Shader.h"
#include "production/ScenePasses.h"
#include "tests/production/SceneFrame.h"
#include "tests/production/crystals/CrystalsFixture.h"
#include "toolkit/MatrixInverse.h"
#include "toolkit/PostStack.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using Kind = FrameRecorder::DrawKind;

// Scene time in seconds that the fixture gives the clocks; the expected mirror normal and light
// positions below are worked out from the same value.
constexpr double kFrameTime = 42.0;
constexpr double kSwarmLead = 3.0;  // the swarm stepped toward the camera before the frame
constexpr float kPi = 3.1415927f;
constexpr float kLightCircle = 20.0f;
constexpr float kLightHeight = 20.0f;

// Indexed like the scene's crystalNodes, so kInstanceBuffers[crystalNodeIndex] is the recorded
// name of that node's instance buffer.
const char* const kInstanceBuffers[2] = {"crystal instances 0", "crystal instances 1"};
// Draws are picked out of the record by their vertex program. The ground and the obelisk share
// kMeshVS, so there the draw number or the draw kind has to tell them apart: draw 0 is the
// ground's and indexed, draws 1 to 3 are the obelisk's and not indexed.
const char* const kCrystalVS = "gbufferKaleidoscopeInstancedVS";
const char* const kSwarmVS = "linesCubeGBuffermainVS";
const char* const kMeshVS = "gbufferVS";

// World translation of a tile, with y left at zero.
struct TileOffset {
  float x;
  float z;
};

// The tiles the view cone takes in at the frame, in tiling order; (-10, 0) and (-10, 10) are
// behind the camera.
const TileOffset kTilesInView[] = {{0, 0}, {10, 0}, {0, 10}, {0, -10}, {10, 10}, {10, -10}, {-10, -10}};

// The five moving lights at scene time t, then the one overhead.
std::vector<Vector4> lightPositions(float t) {
  // At t = 42 the angle is 12.6, just 0.034 past two full turns, so the first light stands near
  // (-0.67, 20, -19.99). The third and fourth run at twice this angle. The fifth takes x from a
  // and z from 1.5a, so its path is no circle.
  const float a = t * 0.3f;
  const auto at = [](float x, float z) { return Vector4{kLightCircle * x, kLightHeight, kLightCircle * z, 0.0f}; };
  return {at(std::sin(a + kPi), std::cos(kPi - a)),
          at(std::sin(-a), std::cos(a)),
          at(std::sin(kPi - 2.0f * a), std::cos(2.0f * a + kPi)),
          at(std::sin(2.0f * a), std::cos(2.0f * a)),
          at(std::sin(a + kPi), std::cos(kPi - 1.5f * a)),
          {0.0f, 30.0f, 0.0f, 0.0f}};
}

// Brings the scene to the frame once, then lets a test draw that same frame as often as it likes:
// SetUp keeps a copy of what rendering changes, and drawFrame puts it back.
class CrystalsFrame : public CrystalsFixture {
protected:
  void SetUp() override {
    CrystalsFixture::SetUp();
    // Each step updates the scene first, so the swarm moves with the scene as it is at that time,
    // starting at 39 s and ending one frame short of 42 s.
    for (double t = kFrameTime - kSwarmLead; t < kFrameTime; t += kFrame) {
      updateAt(t);
      scene->stepSwarm(static_cast<float>(t));
    }
    // No stepSwarm follows here, because rendering the frame takes the swarm's step for this time
    // itself; another one would move it twice.
    updateAt(kFrameTime);
    // Must come after the last step and before the first render, or the replayed frames would
    // start from other particles.
    swarmBefore.assign(scene->swarmParticles.get(), scene->swarmParticles.get() + Crystals::kSwarmSize);
    nodeBefore = scene->crystalNodeIndex;
    nameFrameTargets(recorder, *scene->hdrTarget, scene->imageLighting);
    // Resource 1 of a node's geometry holds the per-instance records, and resource 0 the crystal
    // model's vertices.
    for (std::size_t node = 0; node < 2; ++node)
      recorder.name(*scene->crystalNodes[node].geometry->vertexResources[1], kInstanceBuffers[node]);
    recorder.name(*scene->swarmGeometry->vertexResources[0], "swarm segments");
  }

  // The frame, recorded afresh, and its picture. The swarm and the turn of the instance
  // buffers are put back first, so that every drawing is the same frame.
  std::vector<std::uint32_t> drawFrame() {
    std::copy(swarmBefore.begin(), swarmBefore.end(), scene->swarmParticles.get());
    scene->crystalNodeIndex = nodeBefore;
    // Clearing makes draw and pass numbers count from zero again, so the indices used in the tests
    // refer to this one frame.
    recorder.clear();
    scene->render(gBuffer());
    return readRgba8(screen()->backBuffer.get());
  }

  // Built with the fixture object, before SetUp runs, so adapter() already has to work at that
  // point.
  FrameRecorder recorder{*adapter()};
  std::vector<AttractorParticle> swarmBefore;
  // The node whose buffer the coming frame fills, 0 or 1; the frame draws from the other one.
  std::uint32_t nodeBefore = 0;
};

TEST_F(CrystalsFrame, PassesConstantsAndPostChainAreTheFramesOwn) {
  // The programs are watched before the frame is drawn, since the constants checked further down
  // are those recorded during it.
  for (const Shader* program : {scene->kaleidoscopeShader.get(), scene->gridShader.get(), scene->obeliskShader.get(),
                                scene->swarmShader.get(), scene->lights.pointLightProgram.get(),
                                scene->imageLighting.composite.get()})
    recorder.watch(*program);
  drawFrame();

  const auto tiles = static_cast<std::size_t>(std::size(kTilesInView));
  // Vertex and index counts come from the scene's own geometry, so the table checks which mesh is
  // drawn and not how finely it is modelled.
  const UINT crystalVertices = scene->crystalNodes[0].geometry->vertexCount;
  const UINT sphereIndices = scene->lights.sphereVolume->indexCount;
  // A draw row gives programs, kind, vertex or index count, instances and repeats. The crystals
  // are thus seven draws of 10000 instances, one for each tile in view, and the lights six draws
  // of the sphere.
  const std::vector<PassRow> expected = {
      {kGBufferTargets,
       "depth buffer",
       Clears::ColorAndDepth,
       {{"gbufferKaleidoscopeInstancedVS/gbufferKaleidoscopeInstancedPS", Kind::DrawInstanced, crystalVertices,
         10000, tiles},
        {"gbufferVS/gbufferPS", Kind::DrawIndexed, 58806},
        {"gbufferVS/gbufferPS", Kind::Draw, scene->obeliskParts[0].geometry->vertexCount},
        {"gbufferVS/gbufferPS", Kind::Draw, scene->obeliskParts[1].geometry->vertexCount},
        {"gbufferVS/gbufferPS", Kind::Draw, scene->obeliskParts[2].geometry->vertexCount},
        {"linesCubeGBuffermainVS/linesCubeGBuffermainGS/linesCubeGBuffermainPS", Kind::Draw, 1400}}},
      {{"hdrTarget"}, "", Clears::Color, {{"pointLightVS/pointLightPS", Kind::DrawIndexed, sphereIndices, 0, 6}}},
      {{"hdrTarget"}, "", Clears::None, {{"imageLightingVS/imageLightingPS", Kind::Draw, 3}}},
  };
  expectScenePasses(recorder, expected);

  // The instances drawn are those the frame before uploaded; this frame's go to the other buffer.
  const std::vector<const FrameRecorder::DrawRecord*> crystalDraws = recorder.drawsOf(kCrystalVS);
  // Stops the test here on a wrong count, as the next line reads the first draw.
  ASSERT_EQ(crystalDraws.size(), tiles);
  // With nodeBefore 0, "crystal instances 0" is written ahead of the first tile, all seven draws
  // read "crystal instances 1", and the index ends at 1. Filling a buffer that the same frame
  // draws from would break this.
  EXPECT_EQ(crystalDraws[0]->mapped, std::vector<std::string>{kInstanceBuffers[nodeBefore]});
  for (const FrameRecorder::DrawRecord* draw : crystalDraws) {
    ASSERT_EQ(draw->vertexBuffers.size(), 2u);
    EXPECT_EQ(draw->vertexBuffers[1], kInstanceBuffers[1 - nodeBefore]);
  }
  EXPECT_EQ(scene->crystalNodeIndex, 1 - nodeBefore);
  // The swarm's segments are written just before their draw, after the reseeded step.
  EXPECT_EQ(recorder.drawsOf(kSwarmVS).at(0)->mapped, std::vector<std::string>{"swarm segments"});
  // The generator must end where seed 12345 leaves it after 2102 numbers, so one random call more
  // or less after the reseeding fails here even if the picture looks the same.
  EXPECT_EQ(randomState(), randomStateAfter(12345, 2102));

  const float t = static_cast<float>(kFrameTime);
  const Matrix4 view = scene->camera.view();
  const Matrix4& projection = scene->camera.projection;
  Matrix4 viewProjection;
  scene->camera.viewProjection(viewProjection);
  // Vectors multiply from the left, so products read world, view, projection from left to right.
  const Matrix4 obelisk = Matrix4::translation(5.0f, 0.0f, 5.0f);
  ConstantBuffer& crystalTransforms = sceneConstants(*scene->kaleidoscopeShader, 0);
  ConstantBuffer& crystalMaterial = sceneConstants(*scene->kaleidoscopeShader, 1);
  ConstantBuffer& groundTransforms = sceneConstants(*scene->gridShader, 0);
  ConstantBuffer& groundMaterial = sceneConstants(*scene->gridShader, 1);
  ConstantBuffer& obeliskTransforms = sceneConstants(*scene->obeliskShader, 0);
  ConstantBuffer& obeliskMaterial = sceneConstants(*scene->obeliskShader, 1);
  ConstantBuffer& swarmTransforms = sceneConstants(*scene->swarmShader, 0);
  ConstantBuffer& swarmMaterial = sceneConstants(*scene->swarmShader, 1);
  ConstantBuffer& light = sceneConstants(*scene->lights.pointLightProgram, 1);
  ConstantBuffer& imageLight = sceneConstants(*scene->imageLighting.composite, 0);
  Vector4 eye = scene->camera.eye;
  // The shader's eye constant is expected with w zero, whatever the camera keeps there.
  eye.w = 0.0f;
  const Vector4 none{};
  // Each row names a vertex program, a draw counted among that program's draws, a buffer, a
  // constant and its value. The mirror normal rocks with sin(t): at t = 42 the sine is -0.917,
  // giving (1, 0, -0.275), or (0.964, 0, -0.265) at unit length.
  std::vector<ConstantRow> rows = {
      {kCrystalVS, 0, &crystalMaterial, "gKaleidoscopeNormal", normalize3({1.0f, 0.0f, 0.3f * std::sin(t), 0.0f})},
      {kCrystalVS, 0, &crystalMaterial, "gKaleidoscopePosition", none},
      {kMeshVS, 0, &groundTransforms, "gWorldViewProj", view * projection},
      {kMeshVS, 0, &groundTransforms, "gWorldView", view},
      {kMeshVS, 1, &obeliskTransforms, "gWorldViewProj", obelisk * view * projection},
      {kMeshVS, 1, &obeliskTransforms, "gWorldView", obelisk * view},
      {kSwarmVS, 0, &swarmTransforms, "gWorldView", view},
      {kSwarmVS, 0, &swarmTransforms, "gProj", projection},
      {kSwarmVS, 0, &swarmTransforms, "gWorldViewProj", view * projection},
      {kSwarmVS, 0, &swarmTransforms, "gScale", Vector4{0.018f, 0.012f, 0.012f, 0.0f}},
      {"imageLightingVS", 0, &imageLight, "gInvWorldViewProj", inverse(viewProjection)},
      {"imageLightingVS", 0, &imageLight, "gInvView", scene->camera.basis()},
      {"imageLightingVS", 0, &imageLight, "gEyePos", eye},
  };
  const struct {
    const char* program;
    std::size_t draw;
    const ConstantBuffer* buffer;
    Vector4 base;
    Vector4 specular;
    float roughness;
    float metalness;
    // Zero for everything but the swarm, whose glow is a tenth of its base colour: (1, 0.4, 0.2)
    // gives (0.1, 0.04, 0.02).
    Vector4 emissive;
  } materials[] = {
      {kCrystalVS, 0, &crystalMaterial, {0.95f, 0.95f, 0.95f, 0.0f}, {0.5f, 0.5f, 0.5f, 0.0f}, 0.2f, 0.8f, none},
      {kMeshVS, 0, &groundMaterial, {0.25f, 0.45f, 0.45f, 0.0f}, {0.05f, 0.05f, 0.05f, 0.0f}, 0.5f, 0.6f, none},
      // The obelisk's, written before its first part and again before its third.
      {kMeshVS, 1, &obeliskMaterial, {0.1f, 0.1f, 0.1f, 0.0f}, {0.05f, 0.05f, 0.05f, 0.0f}, 0.6f, 0.6f, none},
      {kMeshVS, 3, &obeliskMaterial, {0.1f, 0.1f, 0.1f, 0.0f}, {0.05f, 0.05f, 0.05f, 0.0f}, 0.6f, 0.6f, none},
      {kSwarmVS, 0, &swarmMaterial, {1.0f, 0.4f, 0.2f, 0.0f}, {0.1f, 0.1f, 0.1f, 0.0f}, 0.4f, 0.6f,
       {0.1f, 0.04f, 0.02f, 0.0f}},
  };
  for (const auto& m : materials) {
    rows.push_back({m.program, m.draw, m.buffer, "gBaseColor", m.base});
    rows.push_back({m.program, m.draw, m.buffer, "gSpecularMapColor", m.specular});
    rows.push_back({m.program, m.draw, m.buffer, "gRoughness", m.roughness});
    rows.push_back({m.program, m.draw, m.buffer, "gMetalness", m.metalness});
    rows.push_back({m.program, m.draw, m.buffer, "gEmissiveColor", m.emissive});
  }
  // The tile number doubles as the draw number, so kTilesInView has to keep the order in which the
  // scene draws. Tile 1, for example, must be drawn with a world shifted by 10 in x.
  for (std::size_t tile = 0; tile < tiles; ++tile) {
    const Matrix4 world = Matrix4::translation(kTilesInView[tile].x, 0.0f, kTilesInView[tile].z);
    rows.push_back({kCrystalVS, tile, &crystalTransforms, "gViewProj", world * view * projection});
    rows.push_back({kCrystalVS, tile, &crystalTransforms, "gView", world * view});
  }
  const std::vector<Vector4> lights = lightPositions(t);
  // Light i belongs to draw i: one buffer is rewritten before each sphere, and only the position
  // differs between the lights.
  for (std::size_t i = 0; i < lights.size(); ++i) {
    rows.push_back({"pointLightVS", i, &light, "gLightPos", lights[i]});
    rows.push_back({"pointLightVS", i, &light, "gLightCol", Vector4{1.0f, 1.0f, 1.0f, 0.0f}});
    rows.push_back({"pointLightVS", i, &light, "gLightRadius", 100.0f});
    rows.push_back({"pointLightVS", i, &light, "gLightBrightness", 100.0f});
  }
  // The tolerance leaves room for rounding, as the matrices and sines are computed again here.
  expectConstants(recorder, rows, 1e-4f);

  const PostEffectEntry chain[] = {
      postEntry(PostEffectType::Ssao, {0.03f, 8.0f, 0.3f, 2.0f, 0.08f}),
      postEntry(PostEffectType::DepthOfField, {0.45f, 5.0f, 0.16071428f}),
      postEntry(PostEffectType::ToneMapping, {1.0f}),
      postEntry(PostEffectType::Fxaa),
      postEntry(PostEffectType::BrightnessAccumulation, {40.0f, 0.05f, 0.7853982f, -0.7853982f}),
      postEntry(PostEffectType::Bloom, {0.5f, 2.0f, 1.5f, 1.0f, 1.0f, 50.0f}),
      postEntry(PostEffectType::ColorGrade),
  };
  expectPostQueue(recorder, chain);
}

// Draws the whole frame, then once more for each part with that part's draws left out, and asks
// that the picture changes. As drawFrame restores the swarm and the buffer turn, the omission is
// the only difference between the two.
TEST_F(CrystalsFrame, TheFinishedFrameIsFiniteAndShowsEveryPartAndPass) {
  const std::vector<std::uint32_t> whole =
      expectSteadyFiniteFrame([&] { return drawFrame(); }, readHalf4, scene->hdrTarget.get());

  using Draw = FrameRecorder::DrawRecord;
  const struct {
    const char* what;
    // True for a draw to drop; pass is its number in the frame: 0 the G-buffer, 1 the point
    // lights, 2 the image lighting.
    std::function<bool(std::size_t pass, const Draw& draw)> leftOut;
  } parts[] = {
      {"the G-buffer pass", [](std::size_t pass, const Draw&) { return pass == 0; }},
      {"the crystal tiles", [](std::size_t, const Draw& draw) { return draw.vertexProgram == kCrystalVS; }},
      {"the ripple surface",
       [](std::size_t, const Draw& draw) { return draw.vertexProgram == kMeshVS && draw.kind == Kind::DrawIndexed; }},
      {"the obelisk",
       [](std::size_t, const Draw& draw) { return draw.vertexProgram == kMeshVS && draw.kind == Kind::Draw; }},
      {"the swarm", [](std::size_t, const Draw& draw) { return draw.vertexProgram == kSwarmVS; }},
      {"the point lights", [](std::size_t pass, const Draw&) { return pass == 1; }},
      {"the image lighting", [](std::size_t pass, const Draw&) { return pass == 2; }},
  };
  // The predicates rely on those pass numbers, so the post chain has to begin right after the
  // third pass.
  ASSERT_EQ(recorder.postStart, 3u);
  for (const auto& part : parts) {
    SCOPED_TRACE(testing::Message() << "without " << part.what);
    // More than a thousandth of the pixels must differ, rounded down: a 640 by 360 picture would
    // need over 230.
    EXPECT_GT(differingTexels(pictureWithoutDraws(recorder, part.leftOut, [&] { return drawFrame(); }), whole),
              width() * height() / 1000);
  }
}

}  // namespace
