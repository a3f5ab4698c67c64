/*
 * Draws a frame of the crystal scene in three stages: geometry into the G-buffer, lights and image
 * lighting into hdrTarget, then the post chain over that target. The crystal instances are rebuilt
 * on the CPU every frame and pass through two buffers that take turns being filled and drawn, with
 * crystalNodeIndex telling which is next. The swarm is stepped and written to its vertex buffer
 * just before its own draw. The resources used here come from init, which has to run first.
 */
#include "production/crystals/Crystals.h"

#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/DrawCall.h"
#include "engine/Geometry.h"
#include "engine/GpuResource.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Timer.h"
#include "production/ScenePasses.h"
#include "production/crystals/CrystalTiles.h"
#include "toolkit/DynamicBufferWrite.h"
#include "toolkit/GBuffer.h"

#include <cmath>
#include <cstring>

namespace {

// Indices handed to sceneConstants: buffer 0 of a scene shader takes the matrices, buffer 1 the
// material.
constexpr std::uint32_t kTransforms = 0;
constexpr std::uint32_t kMaterial = 1;
constexpr std::uint32_t kOpaqueBlack = 0x000000FF;

constexpr float kMirrorRock = 0.3f;
// The crystal field runs slower than the scene: at scene second 10 it is built for time 3. The
// mirror and the swarm use the unscaled time.
constexpr float kFieldTimeScale = 0.3f;
constexpr std::uint32_t kSwarmSeed = 12345;
constexpr float kSwarmSpeedFactor = 0.95f;
constexpr float kSwarmLengthScale = 0.2f;
constexpr float kSwarmBoxWidth = 0.012f;

const SceneMaterial kCrystalMaterial{{0.95f, 0.95f, 0.95f, 0.0f}, {0.5f, 0.5f, 0.5f, 0.0f}, 0.2f, 0.8f, {}};
const SceneMaterial kRippleMaterial{{0.25f, 0.45f, 0.45f, 0.0f}, {0.05f, 0.05f, 0.05f, 0.0f}, 0.5f, 0.6f, {}};
const SceneMaterial kObeliskMaterial{{0.1f, 0.1f, 0.1f, 0.0f}, {0.05f, 0.05f, 0.05f, 0.0f}, 0.6f, 0.6f, {}};
// The only one of the four materials that sets the last member; the others leave it at its
// default.
const SceneMaterial kSwarmMaterial{
    {1.0f, 0.4f, 0.2f, 0.0f}, {0.1f, 0.1f, 0.1f, 0.0f}, 0.4f, 0.6f, {0.1f, 0.04f, 0.02f, 0.0f}};

// "gWorldViewProj" and "gWorldView" of the world matrix.
void writeWorldTransforms(Shader& shader, const Matrix4& world, const Matrix4& view, const Matrix4& projection) {
  ConstantBuffer& constants = sceneConstants(shader, kTransforms);
  constants.map();
  // Row-vector order: the world matrix acts first, then view, then projection. Swapping factors
  // changes the result.
  constants.setMatrix("gWorldViewProj", world * view * projection);
  constants.setMatrix("gWorldView", world * view);
  constants.unmap();
}

constexpr float kBloomThreshold = 0.5f;

}  // namespace

Vector4 Crystals::mirrorNormalAt(float time) {
  // The normal swings about the x axis direction in the xz plane. At sin(time) = 1 it is (1, 0,
  // 0.3) scaled to unit length, about (0.958, 0, 0.287), a turn of roughly 17 degrees. The x part
  // stays at 1 before scaling, so the length is never zero.
  return normalize3({1.0f, 0.0f, kMirrorRock * std::sin(time), 0.0f});
}

void Crystals::render(const GBuffer& gBuffer) {
  renderGeometryPass(gBuffer);
  renderLighting(gBuffer);
  renderPostChain(gBuffer);
}

void Crystals::renderGeometryPass(const GBuffer& gBuffer) {
  const float t = static_cast<float>(sceneTimer.total);
  bindGBufferPass(*context, gBuffer, screen->depthBuffer.get(), kOpaqueBlack);
  // Has to come before the projection is copied below, so that the draws use the proportions of
  // the G-buffer and not those of an earlier target.
  camera.updateProjection(gBuffer.textures[0]->desc.width, gBuffer.textures[0]->desc.height);
  const Vector4 mirrorNormal = mirrorNormalAt(t);
  const Vector4 mirrorPosition{};
  const Matrix4 view = camera.view();
  const Matrix4 projection = camera.projection;
  buildCrystalInstances(t * kFieldTimeScale);
  // Needs the instances built on the line above, and moves crystalNodeIndex on, so it has to
  // precede drawGeometry, which reads that index.
  uploadCrystalInstances();
  drawGeometry(view, projection, Matrix4::identity(), mirrorPosition, mirrorNormal, t);
  // The lighting stage is handed the same G-buffer as input, so its textures are released as
  // targets first.
  context->unbindTargets();
}

void Crystals::renderLighting(const GBuffer& gBuffer) {
  renderLightPasses(*context, lights, gBuffer, screen->depthBuffer.get(), camera, hdrTarget.get());
  renderSceneImageLighting(imageLighting, *context, screen->depthBuffer.get(), hdrTarget.get(), environmentTexture,
                           camera, gBuffer);
}

void Crystals::renderPostChain(const GBuffer& gBuffer) {
  applyPostChain(*context, postChain(), hdrTarget.get(), *screen, gBuffer, camera);
}

std::array<PostEffectEntry, Crystals::kPostChainLength> Crystals::postChain() {
  // Starts from the default bloom entry and replaces only the threshold.
  PostEffectEntry bloom = defaultPostEntry(PostEffectType::Bloom);
  bloom.param1 = kBloomThreshold;
  // The array order is the order of the entries in the chain. An added entry needs
  // kPostChainLength raised with it: too many initialisers do not compile, while too few leave
  // value-initialised entries at the end.
  return {postEntry(PostEffectType::Ssao, {0.03f, 8.0f, 0.3f, 2.0f, 0.08f}),
          defaultPostEntry(PostEffectType::DepthOfField),
          postEntry(PostEffectType::ToneMapping, {1.0f}),
          postEntry(PostEffectType::Fxaa),
          defaultPostEntry(PostEffectType::BrightnessAccumulation),
          bloom,
          postEntry(PostEffectType::ColorGrade)};
}

// The buffer filled here is drawn in the next frame; this frame draws the other one.
void Crystals::uploadCrystalInstances() {
  GpuResource& buffer = *crystalNodes[crystalNodeIndex].geometry->vertexResources[1];
  {
    // The inner block ends the write object's lifetime before the index moves on. The copy covers
    // instanceCount whole strides, with the product taken in size_t.
    const DynamicBufferWrite write(buffer);
    std::memcpy(write.as<void>(), instanceData.get(), static_cast<std::size_t>(instanceCount) * instanceStride);
  }
  // Flips between 0 and 1: from 1 it gives 0, and from 0 it gives -1 & 1 = 1. The mask only works
  // for exactly two nodes.
  crystalNodeIndex = (crystalNodeIndex - 1) & 1;
}

void Crystals::drawGeometry(const Matrix4& view, const Matrix4& projection, const Matrix4& base,
                            const Vector4& mirrorPosition, const Vector4& mirrorNormal, float time) {
  // The tiles are chosen from the path controllers' eye and target at this time, not from the
  // camera that supplied the view matrix.
  drawCrystalTiles(view, projection, base, mirrorPosition, mirrorNormal, eyeController->position(time),
                   targetController->position(time));
  drawRippleSurface(view, projection, base);
  drawObelisk(view, projection, base);
  // Fills the vertex buffer that drawSwarm reads, so the step comes first.
  stepSwarm(time);
  drawSwarm(view, projection);
}

void Crystals::drawCrystalTiles(const Matrix4& view, const Matrix4& projection, const Matrix4& base,
                                const Vector4& mirrorPosition, const Vector4& mirrorNormal, const Vector4& eye,
                                const Vector4& target) {
  // The material and the mirror are the same for all tiles, so they are written once, ahead of the
  // loop.
  ConstantBuffer& material = sceneConstants(*kaleidoscopeShader, kMaterial);
  material.map();
  setMaterial(material, kCrystalMaterial);
  material.setVariable("gKaleidoscopeNormal", mirrorNormal);
  material.setVariable("gKaleidoscopePosition", mirrorPosition);
  material.unmap();

  ConstantBuffer& transforms = sceneConstants(*kaleidoscopeShader, kTransforms);
  DrawCall call;
  call.instanceCount = static_cast<std::uint32_t>(instanceCount);
  call.flags = kDrawInstanced;
  call.shader = kaleidoscopeShader.get();
  // Read after uploadCrystalInstances has flipped the index, so this is the buffer filled one
  // frame earlier.
  call.geometry = crystalNodes[crystalNodeIndex].geometry.get();
  for (const CrystalTile& tile : crystalTilesInView(eye, target)) {
    const Matrix4 world = base * Matrix4::translation(tile.offsetX, 0.0f, tile.offsetZ);
    transforms.map();
    // The tile's offset is folded into both matrices, although their names mention only view and
    // projection. The buffer is rewritten before each draw, which lets one DrawCall and one set of
    // instances serve every visible tile.
    transforms.setMatrix("gViewProj", world * view * projection);
    transforms.setMatrix("gView", world * view);
    transforms.unmap();
    context->draw(call);
  }
}

void Crystals::drawRippleSurface(const Matrix4& view, const Matrix4& projection, const Matrix4& base) {
  writeMaterial(*gridShader, kRippleMaterial);
  writeWorldTransforms(*gridShader, base, view, projection);
  drawWhole(*context, *gridShader, *gridGeometry);
}

void Crystals::drawObelisk(const Matrix4& view, const Matrix4& projection, const Matrix4& base) {
  // The offset is applied after base, so it is not turned or scaled by it.
  const Matrix4 world = base * Matrix4::translation(kObeliskPosition.x, kObeliskPosition.y, kObeliskPosition.z);
  writeWorldTransforms(*obeliskShader, world, view, projection);
  writeMaterial(*obeliskShader, kObeliskMaterial);
  drawWhole(*context, *obeliskShader, *obeliskParts[0].geometry);
  drawWhole(*context, *obeliskShader, *obeliskParts[1].geometry);
  writeMaterial(*obeliskShader, kObeliskMaterial);
  drawWhole(*context, *obeliskShader, *obeliskParts[2].geometry);
}

// Reseeded first, so every frame steers toward the same phases and local points.
void Crystals::stepSwarm(float time) {
  seedRandom(kSwarmSeed);
  // The step length comes from the global timer, while the time passed in is scene time.
  const float delta = static_cast<float>(globalTimer.delta);
  AttractorManager::update(swarmParticles.get(), time, delta, swarmBlend, kSwarmSpeedFactor);
  const DynamicBufferWrite write(*swarmGeometry->vertexResources[0]);
  float* vertex = write.as<float>();
  for (std::int32_t k = 0; k < kSwarmSize; ++k) {
    // Each particle gives two vertices, trail then position, which form one line. Particle k
    // therefore starts at float 6k, and the loop writes exactly 2 * kSwarmSize vertices, the size
    // init gave the buffer.
    for (const Vector4* point : {&swarmParticles[k].trail, &swarmParticles[k].position}) {
      *vertex++ = point->x;
      *vertex++ = point->y;
      *vertex++ = point->z;
    }
  }
}

void Crystals::drawSwarm(const Matrix4& view, const Matrix4& projection) {
  ConstantBuffer& transforms = sceneConstants(*swarmShader, kTransforms);
  transforms.map();
  // There is no world matrix here: the particle positions already are world coordinates, so the
  // view alone serves.
  transforms.setMatrix("gWorldView", view);
  transforms.setMatrix("gProj", projection);
  transforms.setMatrix("gWorldViewProj", view * projection);
  // With the cube size of 0.09 set in init the length is 0.2 * 0.09 = 0.018, against a width of
  // 0.012 on the other two axes.
  transforms.setVariable("gScale", Vector4{kSwarmLengthScale * swarmCubeSize, kSwarmBoxWidth, kSwarmBoxWidth, 0.0f});
  transforms.unmap();
  writeMaterial(*swarmShader, kSwarmMaterial);

  // Spans all the vertices stepSwarm wrote. The call keeps only a pointer to this array, so the
  // array has to outlive the draw.
  const std::uint32_t range[2] = {0, 2 * kSwarmSize};
  DrawCall call;
  call.shader = swarmShader.get();
  call.geometry = swarmGeometry.get();
  call.range = range;
  context->draw(call);
}
