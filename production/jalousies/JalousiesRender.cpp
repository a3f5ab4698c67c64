/*
 * Draws one frame of the scene by deferred shading. The metal rings and the glowing lamp go into
 * the G-buffer with the screen's depth buffer; the light, particle, image lighting and sky passes
 * then work on hdrTarget in that order, and the post chain takes it to the screen. The first pass
 * also sets the projection of the camera that the later passes share, so it has to run before
 * them. The shaders, geometries and hdrTarget must already exist, as init makes them.
 */
#include "production/jalousies/Jalousies.h"

#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/Screen.h"
#include "production/ScenePasses.h"
#include "production/jalousies/JalousiesLamp.h"
#include "toolkit/GBuffer.h"

namespace {

constexpr std::uint32_t kGBufferClear = 0x000000FF;  // (0, 0, 0, 1)

// Polished metal: near-white, almost mirror-smooth, no emission; the lamp adds its colour.
SceneMaterial metal(const Vector4& emissive) {
  return {{0.99f, 0.99f, 0.99f, 0.0f}, {0.01f, 0.01f, 0.01f, 0.0f}, 0.03f, 0.99f, emissive};
}

// The rings' tube sizes for the geometry stage.
const Vector4 kRingScale{0.01f, 0.02f, 0.4f, 0.0f};

constexpr float kFocalLength = 0.77f;
constexpr float kFocusDistance = 24.0f;
constexpr float kAperture = 0.2f;

}  // namespace

void Jalousies::render(const GBuffer& gBuffer) {
  renderGBufferPass(gBuffer);
  renderLightPass(gBuffer);
  renderParticlePass();
  renderImageLightingPass(gBuffer);
  renderSkyPass();
  renderPostPass(gBuffer);
}

void Jalousies::renderGBufferPass(const GBuffer& gBuffer) {
  bindGBufferPass(*context, gBuffer, screen->depthBuffer.get(), kGBufferClear);
  // Has to precede the two copies below, which would otherwise hold the projection left by init or
  // by the previous frame.
  camera.updateProjection(gBuffer.textures[0]->desc.width, gBuffer.textures[0]->desc.height);
  const Matrix4 view = camera.view();
  const Matrix4 projection = camera.projection;
  drawRings(view, projection, Matrix4::identity());
  drawLamp(view, projection);
  // The light pass takes these textures next, and a texture can't be a bound target and a shader
  // input at once.
  context->unbindTargets();
}

void Jalousies::renderLightPass(const GBuffer& gBuffer) {
  renderLightPasses(*context, lightSet, gBuffer, screen->depthBuffer.get(), camera, hdrTarget.get());
}

void Jalousies::renderParticlePass() {
  drawParticlePass(*context, particles, camera, hdrTarget.get(), screen->depthBuffer.get());
}

void Jalousies::renderImageLightingPass(const GBuffer& gBuffer) {
  renderSceneImageLighting(imageLighting, *context, screen->depthBuffer.get(), hdrTarget.get(), environmentTexture, camera,
                           gBuffer);
}

void Jalousies::renderSkyPass() {
  bindForwardPass(*context, hdrTarget.get(), screen->depthBuffer.get());
  skyBox.draw(context, camera);
  context->unbindTargets();
}

void Jalousies::renderPostPass(const GBuffer& gBuffer) {
  applyPostChain(*context, postChain(vhsStrength, vhsDesync), hdrTarget.get(), *screen, gBuffer, camera);
}

// The parameters hide the scene's members of the same names. The list must match kPostChainLength:
// a longer one doesn't compile, a shorter one would leave value-initialised entries at the end.
std::array<PostEffectEntry, Jalousies::kPostChainLength> Jalousies::postChain(float vhsStrength, float vhsDesync) {
  return {defaultPostEntry(PostEffectType::Ssao),
          postEntry(PostEffectType::DepthOfField, {kFocalLength, kFocusDistance, kAperture}),
          defaultPostEntry(PostEffectType::ToneMapping),
          defaultPostEntry(PostEffectType::Fxaa),
          defaultPostEntry(PostEffectType::ColorGrade),
          defaultPostEntry(PostEffectType::Grain),
          postEntry(PostEffectType::Vhs, {vhsStrength, vhsDesync})};
}

void Jalousies::drawRings(const Matrix4& view, const Matrix4& projection, const Matrix4& world) {
  writeMaterial(*ringShader, metal({0.0f, 0.0f, 0.0f, 0.0f}));

  ConstantBuffer& transforms = sceneConstants(*ringShader, 0);
  // Points are row vectors, so the matrix applied first stands on the left: world, then view, then
  // projection.
  const Matrix4 worldView = world * view;
  transforms.map();
  setTransforms(transforms, worldView * projection, worldView);
  transforms.setMatrix("gProj", projection);
  transforms.setVariable("gScale", kRingScale);
  transforms.unmap();

  drawWhole(*context, *ringShader, *ringGeometry);
}

void Jalousies::drawLamp(const Matrix4& view, const Matrix4& projection) {
  writeMaterial(*lampShader, metal(jalousiesLightColour));

  // Moves the sphere, built round the origin, to the lamp's current position, so a change to the
  // global shows in the next frame without a new mesh.
  const Matrix4 worldView =
      Matrix4::translation(jalousiesLampPosition.x, jalousiesLampPosition.y, jalousiesLampPosition.z) * view;
  writeTransforms(*lampShader, worldView * projection, worldView);

  drawWhole(*context, *lampShader, *lampGeometry);
}
