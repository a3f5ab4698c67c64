/*
 * Draws one frame and describes its post chain. The rings are first captured into the cube map,
 * then the rings and the opaque figure parts fill the G-buffer, from which the light and
 * image-lighting passes build the HDR image. Dust and glass are drawn over that image before the
 * post chain takes it to the screen. Each stage reads what earlier ones wrote, so neither the
 * order nor the unbinding between them can be changed freely. Ring matrices, fade and VHS values
 * are only read here; update and the event handlers set them.
 */
#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/RenderTargetSet.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "production/ScenePasses.h"
#include "production/cosmicgate/CosmicGate.h"
#include "toolkit/GBuffer.h"

namespace {

constexpr std::uint32_t kConstantsTransforms = 0;
constexpr std::uint32_t kConstantsMaterial = 1;
constexpr std::uint32_t kClearToZero = 0x00000000;
constexpr std::uint32_t kGBufferClear = 0x000000FF;  // black, alpha 1

constexpr Vector4 kOuterCaptureColor{0.3f, 0.3f, 0.3f, 1.0f};
// About 333 times the grey of the outer band, so the inner bands dominate the reflections in the
// glass.
constexpr Vector4 kInnerCaptureColor{100.0f, 100.0f, 100.0f, 100.0f};

constexpr SceneMaterial kRingMaterial{{0.15f, 0.15f, 0.15f, 0.0f}, {0.4f, 0.01f, 0.3f, 0.0f}, 0.1f, 0.9f, {}};
// The inner band glows in the colour of the ring lights.
constexpr Vector4 kInnerRingGlow{1.0f, 0.5f, 0.25f, 0.0f};

constexpr Vector4 kFigureSpecular{0.1f, 0.1f, 0.1f, 0.0f};
// Indexed by figure part, in the order in which init loads the surfaces. The glass has no entry
// because it is drawn forward with its own colour.
constexpr SceneMaterial kFigureMaterials[CosmicGate::kGlassPart] = {
    {{0.16470589f, 0.16470589f, 0.16470589f, 0.0f}, kFigureSpecular, 0.6f, 0.2f, {}},
    {{0.2901961f, 0.18039216f, 0.20784314f, 0.0f}, kFigureSpecular, 0.4f, 0.4f, {}},
    {{0.37254903f, 0.26666668f, 0.23137255f, 0.0f}, kFigureSpecular, 0.6f, 0.3f, {}},
};
constexpr float kFigureScale = 0.15f;
constexpr Vector4 kGlassColor{0.2f, 0.2f, 0.3f, 0.84f};

constexpr float kSsaoRadius = 0.035f;
constexpr float kSsaoFadeEnd = 4.0f;
constexpr float kSsaoFadeStart = 0.3f;
constexpr float kSsaoPower = 1.0f;
constexpr float kSsaoParameter5 = 0.008f;
constexpr float kFocalLength = 0.22f;
constexpr float kFocusDistance = 5.0f;
constexpr float kAperture = 0.16071428f;

// I - 2 n n^T for a unit normal, 1 in the w corner.
Matrix4 reflection(const Vector4& n) {
  // For n = (0, 1, 0) only m[1][1] changes, from 1 to 1 - 2 = -1, which flips y. The components
  // enter as products of two, so n and -n give the same matrix; a normal of another length would
  // not give a pure reflection.
  const float v[3] = {n.x, n.y, n.z};
  Matrix4 mirror = Matrix4::identity();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) mirror.m[i][j] -= 2.0f * v[i] * v[j];
  return mirror;
}

}  // namespace

// Makes one pass per face and clears each time, since the faces share a single depth target. Two
// bands of 64 rings on six faces come to 768 draws a frame. The figure is left out, so the glass
// cannot reflect the figure it belongs to.
void CosmicGate::renderEnvironmentCube() {
  GpuResource* cube = cubeCamera.colorCube.get();
  ConstantBuffer& constants = sceneConstants(*environmentShader, kConstantsTransforms);
  for (int face = 0; face < CubeCamera::kFaceCount; ++face) {
    context->bindTargets(RenderTargetSet(kClearColor | kClearDepthStencil, kClearToZero, cube, cubeCamera.depthTarget.get(), face));
    // Matrices act on row vectors, so products read left to right: world, then the view of the
    // face, then projection.
    const Matrix4 faceViewProjection = cubeCamera.faceViews[face] * cubeCamera.projection;
    for (const auto& [ring, color] : {std::pair{&outerRing, kOuterCaptureColor}, std::pair{&innerRing, kInnerCaptureColor}}) {
      for (const Matrix4& world : ringWorld) {
        constants.map();
        constants.setMatrix("gWorldViewProj", world * faceViewProjection);
        constants.setVariable("gColor", color);
        constants.unmap();
        drawWhole(*context, *environmentShader, *ring->geometry);
      }
    }
    // The glass program samples this cube later in the frame, and a texture cannot be render
    // target and shader input at once.
    context->unbindTargets();
  }
}

// Writes the material once per band and the transforms once per ring, 128 draws a call. The plane
// travels with the material constants and the program does the cutting, so every ring is submitted
// whichever side it lies on.
void CosmicGate::drawKaleidoscopeRings(const Matrix4& view, const Matrix4& projection, const Matrix4& mirror,
                                       const Vector4& position, const Vector4& normal) {
  ConstantBuffer& material = sceneConstants(*kaleidoscopeShader, kConstantsMaterial);
  ConstantBuffer& transforms = sceneConstants(*kaleidoscopeShader, kConstantsTransforms);
  SceneMaterial ringMaterial = kRingMaterial;
  for (const auto& [ring, glow] : {std::pair{&outerRing, Vector4{}}, std::pair{&innerRing, kInnerRingGlow}}) {
    ringMaterial.emissiveColor = glow;
    material.map();
    setMaterial(material, ringMaterial);
    material.setVariable("gKaleidoscopeNormal", normal);
    material.setVariable("gKaleidoscopePosition", position);
    material.unmap();
    for (const Matrix4& ringMatrix : ringWorld) {
      const Matrix4 world = ringMatrix * mirror;
      const Matrix4 worldView = world * view;
      transforms.map();
      transforms.setMatrix("gWorldViewProj", worldView * projection);
      transforms.setMatrix("gWorldView", worldView);
      // Ring and mirror matrices hold only turns, moves and a reflection, so the plain world-view
      // matrix also suits normals; a non-uniform scale would call for the inverse transpose.
      transforms.setMatrix("gWorldViewN", worldView);
      transforms.setMatrix("gWorld", world);
      transforms.unmap();
      drawWhole(*context, *kaleidoscopeShader, *ring->geometry);
    }
  }
}

void CosmicGate::render(const GBuffer& gBuffer) {
  renderEnvironmentCube();

  GpuResource* depth = screen->depthBuffer.get();
  bindGBufferPass(*context, gBuffer, depth, kGBufferClear);
  // Follows the size of the targets actually drawn to, and has to precede the matrices below,
  // which depend on the projection.
  camera.updateProjection(gBuffer.textures[0]->desc.width, gBuffer.textures[0]->desc.height);
  Vector4 eyePosition = camera.eye;
  eyePosition.w = 0.0f;
  const Matrix4 view = camera.view();
  Matrix4 viewProjection;
  camera.viewProjection(viewProjection);

  // Mode 1 mirrors about y = 0 and mode 2 about x = 0. Mode 0 also takes the x plane, where it
  // merely decides which of the two calls draws which half.
  const Vector4 normal = kaleidoscopeMode == 1 ? Vector4{0.0f, 1.0f, 0.0f, 0.0f} : Vector4{1.0f, 0.0f, 0.0f, 0.0f};
  const Matrix4 identity = Matrix4::identity();
  const bool mirrored = kaleidoscopeMode != 0 && presetIndex == kScriptedPreset;
  const Vector4 planePosition{};
  drawKaleidoscopeRings(view, camera.projection, identity, planePosition, normal);
  // The two calls keep opposite sides of the plane, so together they cover the tunnel once.
  // Without mirroring this one adds the missing half unchanged. In mode 1 it shows the upper half
  // again below: a ring point at y = 1 lands at y = -1.
  drawKaleidoscopeRings(view, camera.projection, mirrored ? reflection(normal) : identity, planePosition, normal * -1.0f);

  // Scaling comes first so that the position is not scaled too; the other way round the figure
  // would stand at z = 256 x 0.15 = 38.4.
  const Matrix4 figureWorld =
      Matrix4::scaling(kFigureScale, kFigureScale, kFigureScale) * Matrix4::translation(0.0f, 0.0f, kFigureZ);
  ConstantBuffer& figureMaterial = sceneConstants(*gbufferShader, kConstantsMaterial);
  ConstantBuffer& figureTransforms = sceneConstants(*gbufferShader, kConstantsTransforms);
  for (int part = 0; part < kGlassPart; ++part) {
    figureMaterial.map();
    setMaterial(figureMaterial, kFigureMaterials[part]);
    figureMaterial.unmap();
    figureTransforms.map();
    figureTransforms.setMatrix("gWorldViewProj", figureWorld * viewProjection);
    figureTransforms.setMatrix("gWorldView", figureWorld * view);
    figureTransforms.unmap();
    drawWhole(*context, *gbufferShader, *figureParts[part].geometry);
  }
  context->unbindTargets();

  renderLightPasses(*context, lights, gBuffer, depth, camera, hdrTarget.get());
  renderSceneImageLighting(imageLighting, *context, depth, hdrTarget.get(), environmentTexture, camera, gBuffer);
  drawParticlePass(*context, particles, camera, hdrTarget.get(), depth);

  // The glass blends with what is already in the HDR target, so it waits until the figure behind
  // it is lit. The scene depth is bound with it, so nearer geometry can hide it.
  bindForwardPass(*context, hdrTarget.get(), depth);
  ConstantBuffer& glass = sceneConstants(*glassShader, kConstantsTransforms);
  glass.map();
  glass.setMatrix("gWorldViewProj", figureWorld * viewProjection);
  glass.setMatrix("gWorld", figureWorld);
  glass.setVariable("gColor", kGlassColor);
  glass.setVariable("gEyePos", eyePosition);
  glass.unmap();
  drawWhole(*context, *glassShader, *figureParts[kGlassPart].geometry);
  context->unbindTargets();

  applyPostChain(*context, postChain(fade, vhsStrength, vhsDesync), hdrTarget.get(), *screen, gBuffer, camera);
}

std::array<PostEffectEntry, CosmicGate::kPostChainLength> CosmicGate::postChain(float exposure, float vhsStrength,
                                                                                 float vhsDesync) {
  // The order is the order of application: exposure acts on the HDR image, and FXAA works on the
  // tone-mapped result. An exposure of 0 gives the black end of the fade. The VHS entry stays in
  // the chain even when its strength is 0.
  return {postEntry(PostEffectType::Ssao, {kSsaoRadius, kSsaoFadeEnd, kSsaoFadeStart, kSsaoPower, kSsaoParameter5, 0.0f}),
          postEntry(PostEffectType::DepthOfField, {kFocalLength, kFocusDistance, kAperture}),
          postEntry(PostEffectType::ToneMapping, {exposure}),
          postEntry(PostEffectType::Fxaa),
          postEntry(PostEffectType::ColorGrade),
          defaultPostEntry(PostEffectType::Grain),
          postEntry(PostEffectType::Vhs, {vhsStrength, vhsDesync})};
}
