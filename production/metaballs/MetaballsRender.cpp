/*
 * Draws one frame of the metaballs scene and fills the environment cube its reflections come from.
 * A frame runs from the G-buffer through lighting and the forward pass to the post effects, and
 * each pass reads what the one before it wrote. The poses of the pieces are computed once per
 * frame, so the solid pieces and the liquid surface agree on where everything is. The cube must
 * have been captured before the lighting shows the surroundings.
 */
#include "production/metaballs/Metaballs.h"

#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/GpuResource.h"
#include "engine/RenderTargetSet.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/Timer.h"
#include "production/ScenePasses.h"
#include "production/metaballs/MarchingCubesTables.h"
#include "toolkit/GBuffer.h"

namespace {

constexpr std::uint32_t kClearToZero = 0x00000000;
// Shared by the solid pieces and the marching-cubes surface, so the two look like one substance.
const SceneMaterial kMetal{{0.15f, 0.15f, 0.15f, 0.0f}, {0.1f, 0.1f, 0.1f, 0.0f}, 0.05f, 0.5f, {}};
// Grid step, world size per grid unit, ball size.
constexpr Vector4 kSurfaceScale{0.02f, 3.0f, 1.0f, 0.0f};

constexpr float kFocalLength = 0.35f;

// The camera of one face: its basis read back from the face's view matrix.
Camera captureCamera(const CubeCamera& cube, int face, const Vector4& centre) {
  // Points are row vectors here, so the camera's axes stand in the columns of the view matrix, not
  // in its rows. The translation row is skipped because the eye is already known as the capture
  // centre.
  const Matrix4& view = cube.faceViews[face];
  Camera camera;
  camera.right = {view.m[0][0], view.m[1][0], view.m[2][0], 0.0f};
  camera.up = {view.m[0][1], view.m[1][1], view.m[2][1], 0.0f};
  camera.forward = {view.m[0][2], view.m[1][2], view.m[2][2], 0.0f};
  camera.eye = centre;
  camera.projection = cube.projection;
  return camera;
}

}  // namespace

void Metaballs::captureEnvironmentCube() {
  for (int face = 0; face < CubeCamera::kFaceCount; ++face) {
    // The centre must be the one init gave to the cube camera, because the face views were built
    // around it.
    const Camera faceCamera = captureCamera(cubeCamera, face, kCaptureCentre);
    context->bindTargets(RenderTargetSet(kClearColor | kClearDepthStencil, kClearToZero, cubeCamera.colorCube.get(),
                                         cubeCamera.depthTarget.get(), face));
    // The sky first: the sprites blend over what is there without writing depth.
    skyBox.draw(context, faceCamera);
    drawParticleCloud(faceCamera);
    context->unbindTargets();
  }
}

void Metaballs::render(const GBuffer& gBuffer) {
  renderGBufferPass(gBuffer);
  renderLighting(gBuffer);
  renderForward();
  renderPost(gBuffer);
}

// Each centre is taken from the world matrix just computed for the same piece, which keeps a ball
// attached to its piece. The division by 3 in metaballCentre is undone by the factor 3 in
// kSurfaceScale: a marker at world x 1.2 becomes 0.4 in the grid and is drawn at 1.2 again.
Metaballs::PiecePoses Metaballs::piecePoses(float t) const {
  PiecePoses poses;
  for (int j = 0; j < kPieceCount; ++j) {
    poses.worlds[j] = pieceWorld(j, t, pieceDirections[j]);
    poses.centres[j] = metaballCentre(pieceMarkers[j], poses.worlds[j]);
  }
  return poses;
}

void Metaballs::renderGBufferPass(const GBuffer& gBuffer) {
  bindGBufferPass(*context, gBuffer, screen->depthBuffer.get(), kClearToZero);
  // The projection follows the size of the G-buffer. It has to be current before viewProjection is
  // composed and before drawSurface uploads camera.projection, or the pieces and the surface would
  // be projected differently.
  camera.updateProjection(gBuffer.textures[0]->desc.width, gBuffer.textures[0]->desc.height);
  const Matrix4 view = camera.view();
  Matrix4 viewProjection;
  camera.viewProjection(viewProjection);
  const float t = static_cast<float>(sceneTimer.total);
  const PiecePoses poses = piecePoses(t);
  drawPieces(poses, view, viewProjection);
  drawSurface(poses, view, t);
  context->unbindTargets();
}

void Metaballs::renderLighting(const GBuffer& gBuffer) {
  renderLightPasses(*context, lights, gBuffer, screen->depthBuffer.get(), camera, hdrTarget.get());
  // The cube holds whatever captureEnvironmentCube last drew; it is not refreshed here.
  renderSceneImageLighting(imageLighting, *context, screen->depthBuffer.get(), hdrTarget.get(), cubeCamera.colorCube.get(), camera,
                           gBuffer);
}

void Metaballs::renderForward() {
  // The depth buffer still holds the G-buffer pass, so the sky and the sprites can be tested
  // against the solid geometry.
  bindForwardPass(*context, hdrTarget.get(), screen->depthBuffer.get());
  skyBox.draw(context, camera);
  drawParticleCloud(camera);
  context->unbindTargets();
}

void Metaballs::renderPost(const GBuffer& gBuffer) {
  // The focus lies at the eye's distance from the world origin, which keeps the middle of the
  // model sharp as the camera moves. An eye at (0, 1, 3.5) focuses at about 3.64.
  applyPostChain(*context, postChain(std::sqrt(dot3(camera.eye, camera.eye))), hdrTarget.get(), *screen, gBuffer, camera);
}

void Metaballs::drawPieces(const PiecePoses& poses, const Matrix4& view, const Matrix4& viewProjection) {
  writeMaterial(*gbufferShader, kMetal);
  for (int j = 0; j < kPieceCount; ++j) {
    writeTransforms(*gbufferShader, poses.worlds[j] * viewProjection, poses.worlds[j] * view);
    drawWhole(*context, *gbufferShader, *pieces[j].geometry);
  }
}

void Metaballs::drawSurface(const PiecePoses& poses, const Matrix4& view, float t) {
  Shader& program = *marchingCubesShader;
  ConstantBuffer& surface = sceneConstants(program, 0);
  surface.map();
  // The surface has no world matrix of its own: kSurfaceScale takes grid space to world space, so
  // the view alone is enough.
  surface.setMatrix("gWorldView", view);
  surface.setMatrix("gProj", camera.projection);
  surface.setVariable("gScale", kSurfaceScale);
  surface.setVariable("gGlobalTime", t);
  // The eased time runs ahead of the clock: at 11 s it is (0.5 - 1)^3 + 1 = 0.875.
  surface.setVariable("gEffectTime", pieceEase(t));
  surface.setVariable("gPositions", poses.centres);
  surface.unmap();

  ConstantBuffer& tables = sceneConstants(program, 1);
  tables.map();
  tables.setVariable("a2fVertexOffset", mcCornerOffsets);
  tables.setVariable("a2fEdgeDirection", mcEdgeDirections);
  tables.setVariable("a2iEdgeConnection", mcEdgeConnections);
  tables.setVariable("aiCubeEdgeFlags", mcEdgeFlags);
  setMaterial(tables, kMetal);
  tables.unmap();

  ConstantBuffer& triangles = sceneConstants(program, 2);
  triangles.map();
  triangles.setVariable("a2iTriangleConnectionTable", mcTriangleTable);
  triangles.unmap();

  // One vertex goes in per grid point; the program's geometry stage turns them into triangles.
  drawFirst(*context, program, *gridGeometry, kGridPointCount);
}

std::array<PostEffectEntry, Metaballs::kPostChainLength> Metaballs::postChain(float focusDistance) {
  PostEffectEntry occlusion = defaultPostEntry(PostEffectType::Ssao);
  occlusion.param1 = 0.1f;
  occlusion.param2 = 1.2f;
  occlusion.param3 = 0.02f;
  occlusion.param4 = 1.0f;
  occlusion.param5 = 0.008f;
  occlusion.param6 = 0.0f;
  // The same block: the depth of field leaves the occlusion's last three values in place.
  PostEffectEntry focus = occlusion;
  focus.type = PostEffectType::DepthOfField;
  // The defaults go in before the two values below, which would otherwise be overwritten.
  setPostEffectDefaults(focus, PostEffectType::DepthOfField);
  focus.param1 = kFocalLength;
  focus.param2 = focusDistance;
  return {occlusion, focus, defaultPostEntry(PostEffectType::ToneMapping), postEntry(PostEffectType::ColorGrade),
          postEntry(PostEffectType::Fxaa)};
}
