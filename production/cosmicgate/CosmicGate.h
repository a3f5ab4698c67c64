#pragma once
// The opening scene: a tunnel of 64 gate rings flowing towards +z, each with an orange point
// light, around a figure whose visor reflects a cube capture of the tunnel; dark dust flying
// through; a camera on fixed presets or a scripted line; the rings optionally drawn mirrored
// across a plane through the tunnel axis; a fade to black at the end of the section.
//
// Set-up in CosmicGate.cpp, animation and events in CosmicGateUpdate.cpp, the frame in
// CosmicGateRender.cpp.

#include "engine/Camera.h"
#include "engine/Matrix4.h"
#include "production/CameraPreset.h"
#include "production/Scene.h"
#include "toolkit/BezierCurve.h"
#include "toolkit/CameraController.h"
#include "toolkit/CameraPathAnimator.h"
#include "toolkit/CubeCamera.h"
#include "toolkit/FreeCamera.h"
#include "toolkit/ImageLighting.h"
#include "toolkit/LightSet.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/PostEffectEntry.h"
#include "toolkit/TransformNode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class GpuResource;
class Shader;

class CosmicGate : public Scene {
public:
  static constexpr int kRingCount = 64;
  static constexpr int kFigurePartCount = 4;
  // Parts 0-2 are opaque; this one is the glass.
  static constexpr int kGlassPart = 3;
  // The scripted camera, a close view of the figure, the view down the tunnel.
  static constexpr std::int32_t kScriptedPreset = 0;
  static constexpr std::int32_t kClosePreset = 1;
  static constexpr std::int32_t kTunnelPreset = 4;
  // Where the figure stands on the tunnel axis.
  static constexpr float kFigureZ = 256.0f;
  static constexpr std::size_t kPostChainLength = 7;

  // Loads nothing.
  CosmicGate(Screen* screen, Adapter* adapter, Context* context);
  ~CosmicGate() override;

  void init() override;
  void update() override;
  void render(const GBuffer& gBuffer) override;
  void release() override;
  // Development tools, not reached by the demo's input.
  void onMouse(const MouseEvent& event) override;
  void onKey(const KeyEvent& event) override;
  void onEvent(const TimelineEvent& event) override;
  void onEventBegin(const TimelineEvent& event) override;
  void onEventProgress(const TimelineEvent& event, float progress) override;

  // The post chain of a frame: ambient occlusion, depth of field, tone mapping at the exposure,
  // FXAA, colour grade, grain and the VHS distortion at its strength and desync.
  static std::array<PostEffectEntry, kPostChainLength> postChain(float exposure, float vhsStrength, float vhsDesync);

  // presetIndex := index and the camera at that preset.
  void applyPreset(std::int32_t index);

  // Speed of the rings in units per second; never reset.
  static float tunnelSpeed;
  // Preset last chosen with the development key.
  static std::int32_t presetKeyCounter;

  std::unique_ptr<Shader> gbufferShader;
  std::unique_ptr<Shader> kaleidoscopeShader;
  std::unique_ptr<Shader> glassShader;
  std::unique_ptr<Shader> environmentShader;
  ImageLighting imageLighting;
  Matrix4 ringWorld[kRingCount];
  // Only the geometry of the ring and figure nodes is used.
  TransformNode outerRing;
  TransformNode innerRing;
  TransformNode figureParts[kFigurePartCount];
  GpuResource* environmentTexture = nullptr;  // the texture cache's
  CubeCamera cubeCamera;
  std::unique_ptr<GpuResource> hdrTarget;
  FreeCamera freeCamera;
  Camera camera;
  LightSet lights;  // light i belongs to ring i
  ParticleSystem particles;
  float fade = 0.0f;  // tone-mapping exposure
  // Built over the two curves but never evaluated by this scene.
  CameraPathAnimator pathAnimator;
  std::unique_ptr<BezierCurvePositionController> eyeController;
  std::unique_ptr<BezierCurvePositionController> targetController;
  BezierCurve eyeCurve;
  BezierCurve targetCurve;
  std::vector<CameraPreset> presets;
  std::int32_t presetIndex = 0;  // 0: the scripted camera
  std::uint32_t kaleidoscopeMode = 0;  // 0, 1 or 2
  float vhsStrength = 0.0f;
  float vhsDesync = 0.0f;

private:
  // The 64 rings into each face of the cube camera in flat colours.
  void renderEnvironmentCube();
  // All 64 rings into the bound G-buffer, each drawn with world x mirror and kept only on the
  // side of the plane (position, normal) that the normal points to.
  void drawKaleidoscopeRings(const Matrix4& view, const Matrix4& projection, const Matrix4& mirror,
                             const Vector4& position, const Vector4& normal);
};
