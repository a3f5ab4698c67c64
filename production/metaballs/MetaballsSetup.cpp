/*
 * Builds everything the metaballs scene draws and lets go of its GPU objects again. The grid
 * points live in a process-wide array that the constructor allocates, init fills and copies to a
 * vertex buffer, and the destructor frees. The model supplies both the visible pieces and, in the
 * layers after them, the marker points that carry the balls. init must run before any pass is
 * rendered.
 */
#include "production/metaballs/Metaballs.h"

#include "engine/Adapter.h"
#include "engine/Geometry.h"
#include "engine/GpuResource.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RenderStateDesc.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "production/ScenePasses.h"
#include "production/metaballs/MarchingCubesTables.h"
#include "toolkit/DynamicBufferWrite.h"
#include "toolkit/MeshLayer.h"
#include "toolkit/MeshCache.h"
#include "toolkit/ShaderLoader.h"

#include <cstring>
#include <string>

float metaballsPhaseTable[kCloudParticleCount][3];
std::unique_ptr<Point3[]> metaballsGridPoints;
std::int32_t metaballsLineVertexCount = 0;

namespace {

constexpr const char* kModelFile = "blobotron3.lwo";
// Layers 0 to 4 are the pieces and layers 5 to 9 their markers, so piece 2 finds its marker in
// layer 7.
constexpr int kMarkerLayerOffset = kPieceCount;
constexpr std::int32_t kCaptureEdge = 1024;
constexpr float kPhaseRange = 10.0f;
constexpr float kGridLow = -0.5f;

constexpr float kMovingLightRadius = 100.0f;
constexpr float kLightBrightness = 100.0f;
constexpr Vector4 kMovingLightColor{1.0f, 1.0f, 1.0f, 0.0f};
constexpr Vector4 kFixedLightPosition{10.0f, 30.0f, 10.0f, 0.0f};
constexpr Vector4 kFixedLightColor{1.0f, 1.0f, 0.5f, 0.0f};
constexpr float kFixedLightRadius = 200.0f;

const VertexElement kGridDeclaration[] = {kElementPosition | elementFormat(kElementFloat3), 0};

// A draw from the shared generator mapped to [-5, 5].
float phaseDraw() {
  // A draw of 0 gives -5 and a draw of 32767 gives 5.
  return static_cast<float>(randomDraw()) / 32767.0f * kPhaseRange - kPhaseRange * 0.5f;
}

// Does not return, so init can read the first marker right after the check.
[[noreturn]] void markerWithoutPoints(std::size_t layer) {
  const std::string message = "Model <" + std::string(meshesDir) + kModelFile + "> layer " + std::to_string(layer) +
                              " has no marker point";
  kestrix::fatalError(message.c_str());
}

}  // namespace

Metaballs::Metaballs(Screen* screen, Adapter* adapter, Context* context) : Scene(screen, adapter, context) {
  imageLighting.bloomIntensity = 0.5f;
  imageLighting.bloomRadius = 50.0f;
  imageLighting.bloomEnabled = true;
  freeCamera.yaw = 0.0f;
  freeCamera.pitch = 1.5707964f;
  metaballsGridPoints = std::make_unique_for_overwrite<Point3[]>(kGridPointCount);
}

// The members go after the grid points in the reverse of their order: the sky box's box and
// program, the cube's two targets, the grid, the cloud, the point batch, the pieces, the image
// lighting and the lights.
Metaballs::~Metaballs() {
  // The array is not a member, so it has to be freed by hand.
  metaballsGridPoints.reset();
}

void Metaballs::init() {
  // The generator is shared, so the order of the draws decides which phase gets which number.
  // Filling the columns forwards, or drawing elsewhere first, would change the cloud.
  for (float(&phases)[3] : metaballsPhaseTable) {
    phases[2] = phaseDraw();
    phases[1] = phaseDraw();
    phases[0] = phaseDraw();
  }
  skyBox.init(adapter);
  cubeCamera.init(adapter, kCaptureCentre, kCaptureEdge);
  // drawSurface uploads the marching-cubes tables, so their vectors must be filled before the
  // first frame.
  fillMarchingCubesVectors();

  gridFormat = adapter->createVertexFormat(kGridDeclaration);
  gridGeometry = dynamicGeometry(adapter, gridFormat.get(), kGeometryPoints, kGridPointCount);
  hdrTarget = createSceneTarget(adapter, *screen);
  createMarchingCubesShader();
  gbufferShader = loadSceneProgram(adapter, "gbuffer", {.vs = "VS", .ps = "PS"});
  imageLighting.init(context, adapter, screen);

  // The translation stands in the last row, as row vectors need it. lookAt then starts from
  // camera.eye, so this placement has to come first.
  camera.transform(Matrix4::fromRows({1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0.15f, -4, 0}), 0);
  camera.lookAt(camera.eye, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f});
  camera.updateProjection(screen->settings.width, screen->settings.height);

  // x runs fastest, then y, then z. A coordinate is index / kGridEdgePoints - 0.5, so the last
  // point stops one step short of 0.5: with 50 points per edge the step is 0.02 and the range is
  // -0.5 to 0.48. The spacing has to match the grid step in kSurfaceScale, and kGridPointCount has
  // to be the cube of the edge count, since the pointer is not checked.
  Point3* point = metaballsGridPoints.get();
  for (int i = 0; i < kGridEdgePoints; ++i)
    for (int j = 0; j < kGridEdgePoints; ++j)
      for (int k = 0; k < kGridEdgePoints; ++k)
        *point++ = {static_cast<float>(k) / kGridEdgePoints + kGridLow, static_cast<float>(j) / kGridEdgePoints + kGridLow,
                    static_cast<float>(i) / kGridEdgePoints + kGridLow};
  {
    DynamicBufferWrite write(*gridGeometry->vertexResources[0]);
    std::memcpy(write.as<Point3>(), metaballsGridPoints.get(), kGridPointCount * sizeof(Point3));
  }

  // Asks for the highest layer needed, 5 + 5 - 1 = 9, before any piece is built.
  requireMeshLayer(kModelFile, kMarkerLayerOffset + kPieceCount - 1);
  for (int j = 0; j < kPieceCount; ++j) {
    pieces[j].geometry = meshGeometry(adapter, kModelFile, static_cast<std::size_t>(j), nullptr);
    pieceDirections[j] = pieceDirection(requireMeshLayer(kModelFile, static_cast<std::size_t>(j)));
    const std::size_t markerLayer = static_cast<std::size_t>(kMarkerLayerOffset + j);
    const std::vector<MeshPoint>& markers = requireMeshLayer(kModelFile, markerLayer).points;
    if (markers.empty()) markerWithoutPoints(markerLayer);
    // Only the first point of the layer counts. With w = 1 the marker picks up the translation of
    // its piece's world matrix; with 0 the ball would stay behind as the piece drifts away.
    pieceMarkers[j] = {markers[0].x, markers[0].y, markers[0].z, 1.0f};
  }

  lights.adapter = adapter;
  lights.initPointLights();
  lights.initDirectionalLights();
  lights.initLineLights();
  // The moving lights are added before the fixed one, in the index order movingLightPosition uses,
  // and their positions here are only zeros.
  for (int light = 0; light < kMovingLightCount; ++light)
    lights.addPointLight({}, kMovingLightColor, kMovingLightRadius, kLightBrightness, true);
  lights.addPointLight(kFixedLightPosition, kFixedLightColor, kFixedLightRadius, kLightBrightness, true);

  initParticleCloud();
}

void Metaballs::createMarchingCubesShader() {
  // Two-sided, so the surface shows whichever way its triangles wind.
  const RenderStateDesc state = twoSidedRenderState();
  marchingCubesShader = loadSceneProgram(adapter, kSurfaceProgram, kGeometryStageEntries, &state);
}

void Metaballs::release() {
  marchingCubesShader.reset();
  // The geometry goes before the vertex format it was created with.
  gridGeometry.reset();
  gridFormat.reset();
  gbufferShader.reset();
  linesShader.reset();
  linesGeometry.reset();
  hdrTarget.reset();
}
