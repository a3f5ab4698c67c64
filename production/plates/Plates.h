#pragma once
// The closing scene, current from "Gostek" to the end: an art-deco figure inside three slowly
// turning tetrahedron shells, one of them glowing, lit red from above and blue from below, in a
// haze of dust. Six straight camera shots are cut on the music; in two of them the figure breaks
// into floating plates and small square plates rise from inside it. VHS flashes, a growing grain
// and the scrolling greetings follow the timeline.

#include "engine/Camera.h"
#include "engine/RenderStateDesc.h"
#include "engine/Vector4.h"
#include "production/Scene.h"
#include "production/plates/CameraShot.h"
#include "toolkit/FreeCamera.h"
#include "toolkit/ImageLighting.h"
#include "toolkit/LightSet.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/PostEffectEntry.h"
#include "toolkit/ShaderLoader.h"
#include "toolkit/TransformNode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Geometry;
class GpuResource;
class Shader;
class Sprite;
struct CameraCut;

// Process-wide values of the scene; they outlive it and nothing resets them.
extern float platesCameraSpeed;   // shot progress gained per second
extern float platesShotProgress;  // progress of the current shot, 0..1
extern bool platesMode;           // the figure as flying plates instead of one mesh
extern std::int32_t cameraCutCount;
extern const Vector4 platesPlateColor;
extern const Vector4 platesTetraOffset;
extern const Vector4 platesTetraGlowColor;

class Plates : public Scene {
public:
  static constexpr std::int32_t kShotCount = 6;
  static constexpr std::int32_t kPullBackShot = 5;
  static constexpr std::size_t kPostParameterCount = 6;
  static constexpr std::size_t kPostChainLength = 8;
  static constexpr float kDustLife = 10.0f;  // seconds
  static constexpr const char* kNormalOffsetProgram = "gbufferNormalOffset";

  // Loads nothing.
  Plates(Screen* screen, Adapter* adapter, Context* context);
  // Particles, shells, lights, image lighting, shots, in that order.
  ~Plates() override;

  void init() override;
  // Particles, camera shot, flash decay and the VHS values it drives, greetings scroll.
  void update() override;
  // The five passes below, in order.
  void render(const GBuffer& gBuffer) override;
  // The two programs, the lit target and the two figure geometries, in that order.
  void release() override;

  // Development tools, not wired to the input: R reloads "gbufferNormalOffset" from its
  // source (keeping the old program when that fails); both feed the free camera.
  void onMouse(const MouseEvent& event) override;
  void onKey(const KeyEvent& event) override;

  // "kamera!" cuts by the count of cuts so far; "FX" flashes.
  void onEvent(const TimelineEvent& event) override;
  // "Gostek" and "Fade Out 2" start their shots.
  void onEventBegin(const TimelineEvent& event) override;
  // "Distortions" fades the grain in; "Distortions2" re-arms the flash whenever it is out.
  void onEventProgress(const TimelineEvent& event, float progress) override;

  // The particle callbacks; the context is not used.
  static void animatePlateParticle(void* context, Particle* particle);
  static void animateDustParticle(void* context, Particle* particle);

  // Steps of init.
  void buildPlatesGeometry();
  void createPlateParticles();
  void createDustParticles();

  void updateCameraShot();

  // The frame's passes: the figure (whole, or as plates with the rising plates) and the shells
  // into the G-buffer; the lights, then the image lighting, into the lit target; the dust over
  // it; the eight post effects into the back buffer.
  void renderGBufferPass(const GBuffer& gBuffer);
  void renderLights(const GBuffer& gBuffer);
  void renderImageLighting(const GBuffer& gBuffer);
  void renderDust();
  void renderPostChain(const GBuffer& gBuffer);

  // The post chain of a frame: ambient occlusion, feedback, depth of field, tone mapping, FXAA,
  // colour grade, then the VHS distortion and the grain with their six parameters as given.
  static std::array<PostEffectEntry, kPostChainLength> postChain(const float (&vhs)[kPostParameterCount],
                                                                 const float (&grain)[kPostParameterCount]);

  std::vector<CameraShot> shots;
  std::int32_t shotIndex = 0;
  float flash = 0.0f;
  std::unique_ptr<Shader> normalOffsetShader;
  std::unique_ptr<Shader> gbufferShader;
  ImageLighting imageLighting;
  LightSet lights;
  std::unique_ptr<Geometry> platesGeometry;
  std::unique_ptr<Geometry> bodyGeometry;
  std::array<TransformNode, 3> tetraLayers;
  GpuResource* environmentTexture = nullptr;  // owned by the texture cache
  std::unique_ptr<GpuResource> hdrTarget;
  FreeCamera freeCamera;
  Camera camera;
  float grainParams[kPostParameterCount] = {};  // strength, fade-in
  float vhsParams[kPostParameterCount] = {};    // strength, desync
  ParticleSystem plateParticles;
  ParticleSystem dustParticles;
  Sprite* greetingsSprite = nullptr;  // owned by the sprite overlay

private:
  // The entries of both programs (both two-sided).
  static constexpr ShaderEntryPoints kProgramEntries{.vs = "VS", .ps = "PS"};

  void startShot(const CameraCut& cut);
  void reloadNormalOffsetProgram();

  void drawBody(const Matrix4& view, const Matrix4& projection);
  void drawFlyingPlates(const Matrix4& view, const Matrix4& projection);
  void drawTetrahedra();
};
