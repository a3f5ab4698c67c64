/*
 * Renders the closing scene from the state the animation code leaves behind. The figure and the
 * shells fill the G-buffer, two lighting passes turn it into the lit target, dust is blended over
 * that, and the post chain writes the result to the screen. The process-wide mode flag picks the
 * figure's form, while the shells are drawn in either case. Geometry passes share one material and
 * transform setup, which has to be written before each draw that needs different values.
 */
#include "production/plates/Plates.h"

#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/Timer.h"
#include "production/ScenePasses.h"
#include "toolkit/GBuffer.h"
#include "toolkit/ParticleRenderer.h"

#include <cmath>

namespace {

constexpr std::uint32_t kTransformBindPoint = 0;
constexpr std::uint32_t kGBufferClear = 0x000000FF;  // black, alpha 1
constexpr float kTetraScale = 20.0f;
constexpr float kTetraTurnRate = 0.4f;  // radians per second of scene time
constexpr double kGlowBase = 0.7;
constexpr double kGlowSwing = 0.5;
constexpr float kGlowRate = 1.5f;  // radians per second
const Vector4 kPlateOrigin{0.0f, 2.0f, 0.0f, 0.0f};
const Vector4 kNoEmission{};
const Vector4 kPullBackGlow{0.76f, 0.24f, 0.34f, 0.0f};
const Vector4 kFigureColor{0.45f, 0.45f, 0.25f, 0.0f};
const Vector4 kShellColor{0.25f, 0.25f, 0.25f, 0.0f};
const Vector4 kSpecularColor{0.01f, 0.01f, 0.01f, 0.0f};

SceneMaterial figureMaterial(const Vector4& baseColor, const Vector4& emissive) {
  return {baseColor, kSpecularColor, 0.2f, 0.9f, emissive};
}

SceneMaterial shellMaterial(const Vector4& emissive) {
  return {kShellColor, kSpecularColor, 0.5f, 0.4f, emissive};
}

float globalTime() {
  // The glow and the plates follow this clock; the turning of the shells follows the scene timer
  // instead.
  return static_cast<float>(globalTimer.total);
}

// Scale 20, the turn about y by the scene time, then the lift that centres the shells on the
// figure.
Matrix4 tetraWorld() {
  // A full turn takes 2 pi / 0.4, about 15.7 s.
  const float angle = kTetraTurnRate * static_cast<float>(sceneTimer.total);
  // With row vectors the leftmost matrix acts first. The translation comes last, so the lift is
  // neither scaled by 20 nor swung round by the turn.
  return Matrix4::scaling(kTetraScale, kTetraScale, kTetraScale) * Matrix4::rotationY(angle) *
         Matrix4::translation(platesTetraOffset.x, platesTetraOffset.y, platesTetraOffset.z);
}

}  // namespace

void Plates::drawBody(const Matrix4& view, const Matrix4& projection) {
  // In the pull-back the figure starts dark and lights up with the shot's progress: halfway it
  // emits (0.38, 0.12, 0.17). In other shots it emits nothing.
  const Vector4 emissive = shotIndex == kPullBackShot ? kPullBackGlow * platesShotProgress : kNoEmission;
  writeMaterial(*gbufferShader, figureMaterial(kFigureColor, emissive));
  // The figure's vertices are already in world space, so the view stands in for world x view.
  writeTransforms(*gbufferShader, view * projection, view);
  drawWhole(*context, *gbufferShader, *bodyGeometry);
}

void Plates::drawFlyingPlates(const Matrix4& view, const Matrix4& projection) {
  writeMaterial(*normalOffsetShader, figureMaterial(platesPlateColor, kNoEmission));
  // Mapped by hand instead of through writeTransforms, because gTime lives in the same buffer and
  // has to be written within the same map.
  ConstantBuffer& transforms = sceneConstants(*normalOffsetShader, kTransformBindPoint);
  transforms.map();
  setTransforms(transforms, view * projection, view);
  transforms.setVariable("gTime", globalTime());
  transforms.unmap();
  drawWhole(*context, *normalOffsetShader, *platesGeometry);

  // The whole figure is drawn as well, in the plates' colour, so there is a solid body beneath the
  // loose plates.
  writeMaterial(*gbufferShader, figureMaterial(platesPlateColor, kNoEmission));
  writeTransforms(*gbufferShader, view * projection, view);
  drawWhole(*context, *gbufferShader, *bodyGeometry);

  plateParticles.origin = kPlateOrigin;
  // Drawn while the G-buffer is still bound, so the rising plates are lit like the rest. Nothing
  // is drawn when no particle is alive.
  if (plateParticles.liveCount != 0) plateParticles.renderer->draw(context, camera, plateParticles.liveCount);
}

void Plates::drawTetrahedra() {
  Matrix4 viewProjection;
  // Relies on renderGBufferPass having updated the projection for this frame.
  camera.viewProjection(viewProjection);
  const Matrix4 world = tetraWorld();
  const Matrix4 worldView = world * camera.view();
  const Matrix4 worldViewProjection = world * viewProjection;
  // Swings between 0.2 and 1.2 about every 4.2 s; the base is larger than the swing, so the
  // emission never turns negative.
  const auto glow = static_cast<float>(kGlowSwing * std::sin(kGlowRate * globalTime()) + kGlowBase);
  for (std::size_t i = 0; i < tetraLayers.size(); ++i) {
    // Only the first shell glows. All three share one world matrix, so any difference in their
    // size or shape comes from their geometry.
    writeMaterial(*gbufferShader, shellMaterial(i == 0 ? platesTetraGlowColor * glow : kNoEmission));
    writeTransforms(*gbufferShader, worldViewProjection, worldView);
    drawWhole(*context, *gbufferShader, *tetraLayers[i].geometry);
  }
}

void Plates::render(const GBuffer& gBuffer) {
  renderGBufferPass(gBuffer);
  renderLights(gBuffer);
  renderImageLighting(gBuffer);
  renderDust();
  renderPostChain(gBuffer);
}

void Plates::renderGBufferPass(const GBuffer& gBuffer) {
  bindGBufferPass(*context, gBuffer, screen->depthBuffer.get(), kGBufferClear);
  // Has to precede the draws below, which take camera.projection as it stands.
  camera.updateProjection(gBuffer.textures[0]->desc.width, gBuffer.textures[0]->desc.height);
  const Matrix4 view = camera.view();
  if (platesMode) {
    drawFlyingPlates(view, camera.projection);
  } else {
    drawBody(view, camera.projection);
  }
  drawTetrahedra();
  // The targets are released here because the lighting passes read them next.
  context->unbindTargets();
}

void Plates::renderLights(const GBuffer& gBuffer) {
  renderLightPasses(*context, lights, gBuffer, screen->depthBuffer.get(), camera, hdrTarget.get());
}

void Plates::renderImageLighting(const GBuffer& gBuffer) {
  // The environment is a texture borrowed from the cache, not one captured by the scene.
  renderSceneImageLighting(imageLighting, *context, screen->depthBuffer.get(), hdrTarget.get(), environmentTexture,
                           camera, gBuffer);
}

void Plates::renderDust() {
  // Dust comes after both lighting passes, since it is blended over the lit image and leaves
  // nothing in the G-buffer for them to light.
  drawParticlePass(*context, dustParticles, camera, hdrTarget.get(), screen->depthBuffer.get());
}

void Plates::renderPostChain(const GBuffer& gBuffer) {
  applyPostChain(*context, postChain(vhsParams, grainParams), hdrTarget.get(), *screen, gBuffer, camera);
}

std::array<PostEffectEntry, Plates::kPostChainLength> Plates::postChain(const float (&vhs)[kPostParameterCount],
                                                                         const float (&grain)[kPostParameterCount]) {
  // The order matters: occlusion, feedback and depth of field work on the unmapped light values,
  // and what follows tone mapping works on display colours. Distortion and grain come last, so the
  // grain is neither smoothed by FXAA nor shifted by the colour grade. The VHS entry stays in the
  // chain when its strength is 0.
  return {defaultPostEntry(PostEffectType::Ssao),
          postEntry(PostEffectType::Feedback, {0.1f, 1.2f}),
          postEntry(PostEffectType::DepthOfField, {0.12f, 5.0f, 0.16071428f}),
          postEntry(PostEffectType::ToneMapping, {1.5f}),
          postEntry(PostEffectType::Fxaa),
          postEntry(PostEffectType::ColorGrade),
          postEntry(PostEffectType::Vhs, vhs),
          postEntry(PostEffectType::Grain, grain)};
}
