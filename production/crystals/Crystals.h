#pragma once
// The scene of the "Krysztalki + obelisk" section: ten thousand small crystals on a rippled
// patch of ground, half of it seen in a rocking mirror and tiled three by three, an obelisk at
// the patch corner, a swarm of 700 particles drawn as small boxes, six white lights and a
// camera flying once along a fixed path over the scene's time.

#include "engine/Camera.h"
#include "engine/Matrix4.h"
#include "engine/Vector4.h"
#include "production/Scene.h"
#include "toolkit/AttractorManager.h"
#include "toolkit/BezierCurve.h"
#include "toolkit/CameraController.h"
#include "toolkit/CameraPathAnimator.h"
#include "toolkit/FreeCamera.h"
#include "toolkit/ImageLighting.h"
#include "toolkit/LightSet.h"
#include "toolkit/PostEffectEntry.h"
#include "toolkit/TransformNode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

class Geometry;
class GpuResource;
class Shader;
class VertexFormat;

class Crystals : public Scene, public AttractorManager {
public:
  static constexpr std::int32_t kCrystalCount = 10000;
  static constexpr std::int32_t kSwarmSize = 700;
  // Random numbers one buildCrystalInstances call draws for kCrystalCount crystals.
  static constexpr int kCrystalFieldDraws = 99925;
  // Where the obelisk stands, at the corner of the crystal patch.
  static constexpr Vector4 kObeliskPosition{5.0f, 0.0f, 5.0f, 0.0f};
  static constexpr std::size_t kPostChainLength = 7;

  Crystals(Screen* screen, Adapter* adapter, Context* context);
  ~Crystals() override;

  void init() override;
  // Camera along its path, the swarm's centre and the five moving lights, from the scene time.
  void update() override;
  void render(const GBuffer& gBuffer) override;
  void release() override;
  // Development handlers: the free camera's mouse-look and its position log.
  void onMouse(const MouseEvent& event) override;
  void onKey(const KeyEvent& event) override;

  // Rewrites every record of instanceData from the fixed seed: the same field on every call,
  // each crystal's scale pulsing with time in its own phase.
  void buildCrystalInstances(float time);

  // The G-buffer pass: crystal tiles, ripple surface, obelisk, then the swarm stepped,
  // uploaded and drawn. K and N place the mirror plane; M is the base world matrix.
  void drawGeometry(const Matrix4& view, const Matrix4& projection, const Matrix4& base, const Vector4& mirrorPosition,
                    const Vector4& mirrorNormal, float time);

  // The three passes of render: the G-buffer (the instances uploaded, then drawGeometry), the
  // lights and image lighting into hdrTarget, and the post chain into the back buffer.
  void renderGeometryPass(const GBuffer& gBuffer);
  void renderLighting(const GBuffer& gBuffer);
  void renderPostChain(const GBuffer& gBuffer);

  // The post chain of every frame: ambient occlusion, depth of field, tone mapping, FXAA,
  // brightness accumulation, bloom on what passes 0.5, colour grade.
  static std::array<PostEffectEntry, kPostChainLength> postChain();

  // The parts of the G-buffer pass, in the order they run. The crystal tiles drawn are those
  // the eye looking at the target sees.
  void uploadCrystalInstances();
  void drawCrystalTiles(const Matrix4& view, const Matrix4& projection, const Matrix4& base,
                        const Vector4& mirrorPosition, const Vector4& mirrorNormal, const Vector4& eye,
                        const Vector4& target);
  void drawRippleSurface(const Matrix4& view, const Matrix4& projection, const Matrix4& base);
  void drawObelisk(const Matrix4& view, const Matrix4& projection, const Matrix4& base);
  void stepSwarm(float time);
  void drawSwarm(const Matrix4& view, const Matrix4& projection);

  // The normal of the mirror plane at the scene time, rocking about the y axis.
  static Vector4 mirrorNormalAt(float time);

  std::unique_ptr<Shader> kaleidoscopeShader;
  std::unique_ptr<Shader> gridShader;
  std::unique_ptr<Shader> obeliskShader;
  ImageLighting imageLighting;
  LightSet lights;
  // Only their geometries are used: the crystal model with one of two instance buffers.
  std::array<TransformNode, 2> crystalNodes;
  // Which node's instance buffer the next upload fills.
  std::uint32_t crystalNodeIndex = 0;
  // "Bubble", "Inner", "Ship".
  std::array<TransformNode, 3> obeliskParts;
  std::unique_ptr<Geometry> gridGeometry;
  GpuResource* environmentTexture = nullptr;  // owned by the texture cache
  std::unique_ptr<GpuResource> hdrTarget;
  FreeCamera freeCamera;
  Camera camera;
  std::unique_ptr<VertexFormat> instanceFormat;
  std::uint32_t instanceStride = 0;
  std::unique_ptr<std::uint8_t[]> instanceData;
  std::int32_t instanceCount = 0;
  CameraPathAnimator pathAnimator;
  std::unique_ptr<BezierCurvePositionController> eyeController;
  std::unique_ptr<BezierCurvePositionController> targetController;
  BezierCurve eyeCurve;
  BezierCurve targetCurve;
  std::unique_ptr<Shader> swarmShader;
  // Vertex 2k the trail, 2k + 1 the position of swarm particle k.
  std::unique_ptr<Geometry> swarmGeometry;
  std::unique_ptr<AttractorParticle[]> swarmParticles;
  std::unique_ptr<SphereNoiseAttractorParticlePositionGenerator> swarmGenerator;
  std::unique_ptr<RotatorAttractorTransformProvider> swarmTransform;
  float swarmCubeSize = 0.0f;
  float swarmBlend = 0.0f;
};
