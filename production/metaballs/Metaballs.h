#pragma once
// The scene of the "Bloby" section: five pieces of a model drift apart while a marching-cubes
// surface, rebuilt on the GPU every frame from a 50 x 50 x 50 grid of points, flows round the
// five centres they carry; a static cloud of point sprites joined by plexus lines hangs round
// them, and the cloud and the sky are captured every frame into the cube that lights the metal.
// The camera orbits the centre under five circling lights.

#include "engine/Camera.h"
#include "engine/Vector4.h"
#include "engine/VertexFormat.h"
#include "production/Scene.h"
#include "production/metaballs/MetaballsMotion.h"
#include "production/metaballs/Point3.h"
#include "production/metaballs/PointBatch.h"
#include "toolkit/CubeCamera.h"
#include "toolkit/FreeCamera.h"
#include "toolkit/ImageLighting.h"
#include "toolkit/LightSet.h"
#include "toolkit/ParticleGrid.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/PostEffectEntry.h"
#include "toolkit/ShaderLoader.h"
#include "toolkit/SkyBox.h"
#include "toolkit/TransformNode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class Geometry;
class GpuResource;
class Shader;

constexpr int kCloudParticleCount = 4000;
constexpr int kGridEdgePoints = 50;
constexpr int kGridPointCount = kGridEdgePoints * kGridEdgePoints * kGridEdgePoints;

// Drift phases (x, y, z) of each cloud particle, filled by init.
extern float metaballsPhaseTable[kCloudParticleCount][3];
// The marching-cubes grid points, x fastest: allocated by the constructor, freed by the destructor.
extern std::unique_ptr<Point3[]> metaballsGridPoints;
// Plexus line vertices written by the last cloud step.
extern std::int32_t metaballsLineVertexCount;

class Metaballs : public Scene {
public:
  static constexpr const char* kSurfaceProgram = "gpuMCMat";
  // Where the environment is captured from.
  static constexpr Vector4 kCaptureCentre{0.0f, 0.0f, 0.0f, 0.0f};
  static constexpr std::size_t kPostChainLength = 5;

  Metaballs(Screen* screen, Adapter* adapter, Context* context);
  ~Metaballs() override;

  void init() override;
  // The cloud step with its environment capture, then the orbit and the lights.
  void update() override;
  void render(const GBuffer& gBuffer) override;
  void release() override;
  // Development handlers, never forwarded by the demo: L steps the cloud once more, R rebuilds
  // the surface program from its source (keeping the old one when that fails).
  void onMouse(const MouseEvent& event) override;
  void onKey(const KeyEvent& event) override;

  void createMarchingCubesShader();
  void initParticleCloud();
  // Drift on the global clock, grid, plexus lines, particle upload, environment capture.
  void updateParticleCloud();
  // The sprites and the lines with the camera into whatever targets are bound.
  void drawParticleCloud(const Camera& view);
  // The cloud, its lines and the sky from the centre into the six faces of the cube.
  void captureEnvironmentCube();

  // The passes of render, in order: the pieces and the surface into the G-buffer; the lights
  // and the image lighting into hdrTarget; the sky and the cloud over it; the post chain into
  // the back buffer.
  void renderGBufferPass(const GBuffer& gBuffer);
  void renderLighting(const GBuffer& gBuffer);
  void renderForward();
  void renderPost(const GBuffer& gBuffer);

  // The pieces' world matrices and the metaball centres they carry at scene time t.
  struct PiecePoses {
    Matrix4 worlds[kPieceCount];
    Vector4 centres[kPieceCount];
  };
  PiecePoses piecePoses(float t) const;
  // Into the bound G-buffer, with the camera's projection.
  void drawPieces(const PiecePoses& poses, const Matrix4& view, const Matrix4& viewProjection);
  // The one draw of the grid points from which the geometry stage builds the surface.
  void drawSurface(const PiecePoses& poses, const Matrix4& view, float t);

  // The post chain of a frame, focused at the distance (the camera's from the origin).
  static std::array<PostEffectEntry, kPostChainLength> postChain(float focusDistance);

  std::unique_ptr<Shader> gbufferShader;
  std::unique_ptr<Shader> marchingCubesShader;
  std::unique_ptr<VertexFormat> gridFormat;
  LightSet lights;
  ImageLighting imageLighting;
  std::unique_ptr<Geometry> gridGeometry;
  TransformNode pieces[kPieceCount];
  Vector4 pieceDirections[kPieceCount];
  Vector4 pieceMarkers[kPieceCount];
  std::unique_ptr<GpuResource> hdrTarget;
  FreeCamera freeCamera;
  Camera camera;
  PointBatch pointBatch;
  std::unique_ptr<Shader> linesShader;
  std::unique_ptr<Geometry> linesGeometry;
  ParticleSystem cloud;
  ParticleGrid grid;
  CubeCamera cubeCamera;
  SkyBox skyBox;

private:
  static constexpr ShaderEntryPoints kGeometryStageEntries{.vs = "mainVS", .gs = "mainGS", .ps = "mainPS"};
};
