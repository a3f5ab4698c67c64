/*
 * Builds what the scene needs before its first frame and frees part of it again. The loading step
 * fetches the texture, programs and meshes, lays out the rings with one light each, then sets up
 * the dust emitter and the camera curves. Its order matters: the glass program is handed the cube
 * texture that the cube camera creates, and a preset can be applied only once the list is filled.
 * The ring matrices and lights made here are the state that each update moves on and each frame
 * draws.
 */
#include "production/cosmicgate/CosmicGate.h"

#include "engine/Adapter.h"
#include "engine/Geometry.h"
#include "engine/GpuResource.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "production/ScenePasses.h"
#include "toolkit/PassSetup.h"
#include "toolkit/ShaderLoader.h"
#include "toolkit/TextureCache.h"

#include <cmath>
#include <numbers>
#include <utility>

float CosmicGate::tunnelSpeed = 16.0f;
std::int32_t CosmicGate::presetKeyCounter = 0;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Spacing times ring count, 8 x 64 = 512, has to equal the length at which update wraps the rings,
// or a gap or overlap appears where the tunnel closes on itself.
constexpr float kRingSpacing = 8.0f;
constexpr float kFreeCameraPitch = kPi / 2.0f;

constexpr Vector4 kCubeCentre{0.0f, 0.01f, CosmicGate::kFigureZ, 0.0f};
constexpr std::int32_t kCubeEdge = 256;

constexpr float kLightHeight = 4.0f;
constexpr Vector4 kRingLightColor{1.0f, 0.5f, 0.25f, 0.0f};
constexpr float kRingLightRadius = 12.0f;
constexpr float kRingLightBrightness = 100.0f;

constexpr std::int32_t kPointSprites = 1;
constexpr float kDustHalfWidth = 3.0f;
constexpr Vector4 kDustOrigin{0.0f, 1.0f, 216.0f, 0.0f};
// A quarter turn about x: stands the emitter's x-z square upright, its flight along +z.
constexpr Vector4 kDustOrientation{0.70710677f, 0.0f, 0.0f, 0.70710677f};

constexpr int kCurveKnots = 5;
constexpr int kDrawModulus = 1000;
constexpr float kCurveTension = 0.75f;
constexpr float kTargetZ = 32.0f;

// The preset constants of the class are indices into this list, so its order is fixed: entry 4 is
// the tunnel view. Entry 0 holds the camera only until the next update, which puts it on the
// scripted line.
const CameraPreset kPresets[] = {
    {{-0.303285f, 0.332454f, 255.191f, 0.0f}, {0.0702012f, 0.12223f, 254.191f, 0.0f}},
    {{0.575503f, -0.197366f, 255.142f, 0.0f}, {0.0137995f, 0.21835f, 255.8571f, 0.0f}},
    {{-0.879141f, 0.170743f, 255.848f, 0.0f}, {0.119102f, 0.17801f, 255.907f, 0.0f}},
    {{-0.0303407f, 0.332102f, 254.595f, 0.0f}, {-0.0485254f, 0.318947f, 255.595f, 0.0f}},
    {{10.8534f, 14.3096f, 64.204f, 0.0f}, {10.6287f, 14.0411f, 65.14f, 0.0f}},
};

// One of the three draws below, as r mod 1000.
float drawPart() {
  return static_cast<float>(randomDraw() % kDrawModulus);
}

// Knot, or (after the first) two handle slots and the knot.
void appendKnot(BezierCurve& curve, const Vector4& knot) {
  // Five knots give 1 + 4 x 3 = 13 points, the layout of four joined cubic segments. The handle
  // slots still hold copies of their knot when the curve goes to smoothBezierCurve.
  const int copies = curve.empty() ? 1 : 3;
  for (int i = 0; i < copies; ++i) curve.push_back(knot);
}

// The controller keeps a plain pointer to the curve, so the curve must stay alive and in place for
// as long as the controller is evaluated.
std::unique_ptr<BezierCurvePositionController> controllerOver(const BezierCurve& curve) {
  auto controller = std::make_unique<BezierCurvePositionController>();
  controller->curve = &curve;
  return controller;
}

ShaderEntryPoints vertexAndPixel() {
  ShaderEntryPoints entries;
  entries.vs = "VS";
  entries.ps = "PS";
  return entries;
}

}  // namespace

CosmicGate::CosmicGate(Screen* screen, Adapter* adapter, Context* context) : Scene(screen, adapter, context) {
  freeCamera.pitch = kFreeCameraPitch;
}

// The members go in reverse of their order: the presets and curves, the dust and lights, the
// capture targets, the figure and ring geometry, the image lighting.
CosmicGate::~CosmicGate() = default;

void CosmicGate::init() {
  environmentTexture = loadTexture(adapter, "blue1024_nohdr.dds");
  cubeCamera.init(adapter, kCubeCentre, kCubeEdge);
  hdrTarget = createSceneTarget(adapter, *screen);

  const ShaderEntryPoints entries = vertexAndPixel();
  // A reflection in the world matrix reverses the winding of the triangles, so culling by facing
  // would drop the wrong side of the mirrored rings.
  const RenderStateDesc twoSided = passRenderStateDesc(kRenderDepthTest | kRenderDepthWrite, 0);
  const RenderStateDesc glass = passRenderStateDesc(kRenderDepthTest | kRenderDepthWrite, kBlendAlpha);
  gbufferShader = loadSceneProgram(adapter, "gbuffer", entries);
  kaleidoscopeShader = loadSceneProgram(adapter, "gbufferKaleidoscope", entries, &twoSided);
  glassShader = loadSceneProgram(adapter, "glassMat", entries, &glass);
  glassShader->setTexture(0, cubeCamera.colorCube.get(), passSampler(adapter, kSamplerBilinearWrap));
  environmentShader = loadSceneProgram(adapter, "envMat", entries);

  outerRing.geometry = meshGeometry(adapter, "gate3.lwo", 0, "outer");
  innerRing.geometry = meshGeometry(adapter, "gate3.lwo", 0, "inner");
  static constexpr const char* kFigureSurfaces[kFigurePartCount] = {"kask", "postac", "skafander", "szyba"};
  for (int part = 0; part < kFigurePartCount; ++part) {
    const std::size_t layer = part == kGlassPart ? 1 : 0;
    figureParts[part].geometry = meshGeometry(adapter, "kask_separated.lwo", layer, kFigureSurfaces[part]);
  }

  camera.updateProjection(screen->settings.width, screen->settings.height);
  imageLighting.init(context, adapter, screen);
  lights.adapter = adapter;
  lights.initPointLights();
  lights.initDirectionalLights();
  lights.initLineLights();

  const Matrix4 upright = Matrix4::rotationX(kPi / 2.0f);
  for (int i = 0; i < kRingCount; ++i) {
    const float z = kRingSpacing * static_cast<float>(i);
    // The turn comes before the translation, which leaves the position in row 3, where update
    // reads z back. Ring 5, for example, starts at z = 40.
    ringWorld[i] = upright * Matrix4::translation(0.0f, 0.0f, z);
    // Lights are added in ring order because update finds a light by the number of its ring. The
    // height of 4 lasts only until the first update, which moves the light to the ring's centre.
    lights.addPointLight({0.0f, kLightHeight, z, 0.0f}, kRingLightColor, kRingLightRadius, kRingLightBrightness, true);
  }

  ParticleSpawnParams dust;
  dust.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  dust.colorA = {0.0f, 0.0f, 0.0f, 0.3f};
  dust.colorB = {0.0f, 0.0f, 0.0f, 1.0f};
  dust.rate = 300.0f;
  // Speed 16 over a life of 5 makes a flight of 80 units, from z = 216 to 296, which carries the
  // dust past the figure at 256.
  dust.speed = 16.0f;
  dust.life = 5.0f;
  dust.sizeMin = 0.01f;
  dust.sizeMax = 0.25f;
  dust.gravity = 0.0f;
  dust.maxCount = 4000;
  auto emitter = std::make_unique<PlaneEmitter>();
  emitter->minX = -kDustHalfWidth;
  emitter->maxX = kDustHalfWidth;
  emitter->minZ = -kDustHalfWidth;
  emitter->maxZ = kDustHalfWidth;
  // Ownership of the emitter is handed over here, so its bounds are set before the call.
  particles.init(adapter, dust, kPointSprites, std::move(emitter), false);
  particles.origin = kDustOrigin;
  particles.orientation = kDustOrientation;
  particles.depthSorted = true;
  particles.particleCallback = [](void*, Particle*) {};
  particles.callbackContext = this;

  for (int j = 0; j < kCurveKnots; ++j) {
    const float r1 = drawPart();
    const float r2 = drawPart();
    // The angle runs from -0.2 pi at the first knot to 0.12 pi at the last, an arc of radius 0.55
    // to 0.56 on the low-z side of the figure. With r1 = 0 the first knot lies at x = 0.32, z =
    // 255.56.
    const float a = (static_cast<float>(j) / 5.0f - 0.5f) * kPi * 0.4f;
    const float s = 0.55f + r1 / 100000.0f;
    appendKnot(eyeCurve, {std::sin(-a) * s, 0.25f + r2 / 10000.0f, kFigureZ - std::cos(a) * s, 0.0f});
  }
  for (int k = 0; k < kCurveKnots; ++k) appendKnot(targetCurve, {0.0f, 0.2f + drawPart() / 20000.0f, kTargetZ, 0.0f});
  smoothBezierCurve(eyeCurve, kCurveTension);
  smoothBezierCurve(targetCurve, kCurveTension);
  eyeController = controllerOver(eyeCurve);
  targetController = controllerOver(targetCurve);
  pathAnimator.camera = &camera;
  pathAnimator.positionController = eyeController.get();
  pathAnimator.targetController = targetController.get();

  fade = 1.0f;
  presets.assign(std::begin(kPresets), std::end(kPresets));
  applyPreset(kTunnelPreset);
  kaleidoscopeMode = 0;
  vhsStrength = 0.0f;
  vhsDesync = 0.0f;
}

// Frees the programs, the HDR target and the controllers; the other members live until the
// destructor. The path animator still holds plain pointers to the two controllers, so it must not
// be updated after this.
void CosmicGate::release() {
  gbufferShader.reset();
  kaleidoscopeShader.reset();
  hdrTarget.reset();
  glassShader.reset();
  environmentShader.reset();
  eyeController.reset();
  targetController.reset();
}
