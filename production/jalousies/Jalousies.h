#pragma once
// The scene of the "Kalejdoskop" section: sixty latitude rings of a sphere, bent every frame by
// a nested sine field and drawn as thin metal lines, round a small glowing lamp whose light
// flares on the "BLYSK" events and settles back, point-sprite particles streaming out of the
// lamp, a red-tinted sky box, and five camera positions the "CAM" events cut between.

#include "engine/Camera.h"
#include "production/Scene.h"
#include "production/jalousies/CameraPreset.h"
#include "production/jalousies/RingLayout.h"
#include "toolkit/FreeCamera.h"
#include "toolkit/ImageLighting.h"
#include "toolkit/LightSet.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/PostEffectEntry.h"
#include "toolkit/SkyBox.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Geometry;
class GpuResource;
class Shader;
struct Matrix4;

class Jalousies : public Scene {
public:
  static constexpr std::size_t kPostChainLength = 7;

  // Bloom on at 0.5 and radius 50; the free camera looking along +z.
  Jalousies(Screen* screen, Adapter* adapter, Context* context);
  // The sky box's box and program, then the presets, particles, lights and image lighting.
  ~Jalousies() override;

  // Environment, sky box, lit target, programs, lamp, camera, lights, rings, particles and
  // presets; draws no random numbers.
  void init() override;
  // Relaxes the lamp, moves the light, rebuilds and uploads the rings, moves the particles and
  // times the VHS distortion.
  void update() override;
  // Rings and lamp into the G-buffer, the point light, particles, image lighting and sky into
  // the lit target, then the post chain into the back buffer.
  void render(const GBuffer& gBuffer) override;
  // Programs, lit target, geometries and the CPU ring copy, in that order.
  void release() override;

  // Development handlers, not reached from the Demo: C steps to the next preset; the free
  // camera takes every event (and is never applied to the camera).
  void onMouse(const MouseEvent& event) override;
  void onKey(const KeyEvent& event) override;
  // "CAM" cuts to the preset of the new count, "BLYSK" flashes the lamp.
  void onEvent(const TimelineEvent& event) override;
  // "Kalejdoskop" applies preset 0.
  void onEventBegin(const TimelineEvent& event) override;

  // The particle callback: shrinks with life, drifts in a moving field, takes the lamp colour.
  static void animateParticle(void* context, Particle* particle);
  // The ring positions at scene time (seconds) into ringVertices; normals stay zero.
  void buildRings(float time);
  // ringVertices into the ring vertex buffer, its old contents discarded.
  void uploadRings();

  // The passes of render, in its order.
  void renderGBufferPass(const GBuffer& gBuffer);
  void renderLightPass(const GBuffer& gBuffer);
  void renderParticlePass();
  void renderImageLightingPass(const GBuffer& gBuffer);
  void renderSkyPass();
  void renderPostPass(const GBuffer& gBuffer);

  // The post chain of a frame: ambient occlusion, depth of field, tone mapping, FXAA, colour
  // grade, grain and the VHS distortion at its strength and desync.
  static std::array<PostEffectEntry, kPostChainLength> postChain(float vhsStrength, float vhsDesync);

  void drawRings(const Matrix4& view, const Matrix4& projection, const Matrix4& world);
  void drawLamp(const Matrix4& view, const Matrix4& projection);

  // presetIndex := index, and the camera looks from the preset's eye at its target.
  void applyPreset(std::int32_t index);

  ImageLighting imageLighting;
  LightSet lightSet;
  std::unique_ptr<Shader> lampShader;
  std::unique_ptr<Shader> ringShader;
  std::unique_ptr<Geometry> ringGeometry;
  std::unique_ptr<Geometry> lampGeometry;
  std::unique_ptr<RingVertex[]> ringVertices;
  GpuResource* environmentTexture = nullptr;  // owned by the texture cache
  std::unique_ptr<GpuResource> hdrTarget;
  ParticleSystem particles;
  FreeCamera freeCamera;
  Camera camera;
  std::int32_t presetIndex = 0;
  std::vector<CameraPreset> presets;
  SkyBox skyBox;
  float vhsStrength = 0.0f;
  float vhsDesync = 0.0f;
};
