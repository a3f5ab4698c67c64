/*
 * Builds and tears down what the plates scene draws with, and holds its tuning constants, camera
 * shots and lights. The constructor only sets the free camera's pitch; init makes everything that
 * needs the device: the scene target, two shader programs, the body, plate and tetra geometry, two
 * particle systems, image lighting and lights. It then resets the shot, grain, VHS and flash
 * state. Both particle systems keep a pointer back to the scene for their per-particle callbacks.
 * release gives up the shaders, the target and the body and plate geometry.
 */
#include "production/plates/Plates.h"

#include "engine/Adapter.h"
#include "engine/Geometry.h"
#include "engine/GpuResource.h"
#include "engine/RenderStateDesc.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "production/ScenePasses.h"
#include "production/plates/PlateQuads.h"
#include "toolkit/ParticleEmitter.h"
#include "toolkit/ShaderLoader.h"
#include "toolkit/SpriteOverlay.h"
#include "toolkit/TextureCache.h"

float platesCameraSpeed = 0.03f;
float platesShotProgress = 0.0f;
bool platesMode = true;
std::int32_t cameraCutCount = 0;
const Vector4 platesPlateColor{0.45f, 0.35f, 0.45f, 0.0f};
const Vector4 platesTetraOffset{0.0f, 350.0f, 0.0f, 0.0f};
const Vector4 platesTetraGlowColor{0.77f, 0.13f, 0.15f, 0.0f};

namespace {

constexpr const char* kEnvironmentTexture = "blue1024_nohdr.dds";
constexpr const char* kBodyModel = "art_deco_body_med_vertexmap.lwo";
constexpr const char* kPlatesModel = "art_deco_body_med_quads.lwo";
constexpr const char* kTetraModel = "tet-v5_calibrated.lwo";
// The order matters: init gives the surface at each index to the tetra layer with the same index.
constexpr const char* kTetraSurfaces[] = {"Weirdness", "outer", "dark"};
// A quarter turn, in radians.
constexpr float kFreeCameraPitch = 1.5707964f;
constexpr std::int32_t kPointSprites = 1;
constexpr std::int32_t kInstancedMeshes = 2;
constexpr float kGrainStrength = 8.0f;
constexpr float kVhsStrength = 1.0f;
constexpr float kVhsDesync = 0.5f;
// The identity quaternion, with w last.
constexpr Vector4 kNoTurn{0.0f, 0.0f, 0.0f, 1.0f};

// The array bound makes a row too many a compile error, but a row too few is silently filled in by
// the language, so change kShotCount and the table together.
const CameraShot kShots[Plates::kShotCount] = {
    {{-10.0f, 0.0f, -15.0f}, {15.0f, 0.0f, -20.0f}, {0.0f, 0.0f, -5.0f}, {0.0f, 0.0f, -5.0f}},
    {{2.8f, -4.86017f, -2.2f}, {2.8f, 3.13983f, -2.2f}, {2.15399f, -4.45736f, -1.7167f}, {2.15399f, 5.54264f, -1.7167f}},
    {{-3.0f, 6.0f, 3.0f}, {-3.0f, 0.0f, 3.0f}, {-2.0f, 5.4f, 2.0f}, {-2.0f, -0.6f, 2.0f}},
    {{0.0f, 10.0f, -10.0f}, {0.0f, -4.0f, -3.0f}, {0.0f, 9.0f, -9.5f}, {0.0f, -2.9f, -2.0f}},
    {{-2.0f, 3.7f, 2.0f}, {-1.0f, 3.7f, -3.0f}, {0.0f, 3.5f, 0.0f}, {0.0f, 3.5f, 0.0f}},
    {{0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, -1000.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 200.0f, 0.0f}},
};

// Red above the figure, blue below it.
const PointLight kLights[] = {
    {{0.0f, 20.0f, 0.0f, 0.0f}, {0.78f, 0.15f, 0.15f, 0.0f}, 1000.0f, 500.0f, true},
    {{0.0f, -20.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.6f, 0.0f}, 500.0f, 100.0f, true},
};

// Every particle starts between the radii round the system's origin, moving outward.
std::unique_ptr<ParticleEmitter> sphereEmitter(float outerRadius, float innerRadius) {
  auto emitter = std::make_unique<SphereEmitter>();
  emitter->outerRadius = outerRadius;
  emitter->innerRadius = innerRadius;
  return emitter;
}

}  // namespace

Plates::Plates(Screen* screen, Adapter* adapter, Context* context) : Scene(screen, adapter, context) {
  freeCamera.pitch = kFreeCameraPitch;
}

// Defaulted here rather than in a header, at a point where the engine types the scene owns are
// complete and can be deleted.
Plates::~Plates() = default;

void Plates::init() {
  environmentTexture = loadTexture(adapter, kEnvironmentTexture);
  hdrTarget = createSceneTarget(adapter, *screen);

  const RenderStateDesc state = twoSidedRenderState();
  normalOffsetShader = loadSceneProgram(adapter, kNormalOffsetProgram, kProgramEntries, &state);
  gbufferShader = loadSceneProgram(adapter, "gbuffer", kProgramEntries, &state);

  // Sixteen-bit indices reach at most 65,536 vertices, which limits how detailed the body model
  // may become.
  bodyGeometry = meshGeometry(adapter, kBodyModel, 0, nullptr, kGeometryTriangles | kGeometryIndex16);
  buildPlatesGeometry();
  createPlateParticles();
  createDustParticles();
  // The loop runs over the layers, not the names, so tetraLayers must not grow past the three
  // entries of kTetraSurfaces.
  for (std::size_t i = 0; i < tetraLayers.size(); ++i)
    tetraLayers[i].geometry = meshGeometry(adapter, kTetraModel, 0, kTetraSurfaces[i]);

  imageLighting.init(context, adapter, screen);
  // The three init calls take no adapter argument, so the adapter is stored first; the point
  // lights are added once their set-up has run.
  lights.adapter = adapter;
  lights.initPointLights();
  lights.initDirectionalLights();
  lights.initLineLights();
  for (const PointLight& light : kLights)
    lights.addPointLight(light.position, light.color, light.radius, light.brightness, light.enabled);

  shotIndex = 0;
  // assign replaces the old contents, so a second init leaves one set of shots and not two. The
  // scene works on this copy, and the constant table stays as it is.
  shots.assign(std::begin(kShots), std::end(kShots));
  grainParams[0] = kGrainStrength;
  grainParams[1] = 0.0f;
  vhsParams[0] = kVhsStrength;
  vhsParams[1] = kVhsDesync;
  flash = 0.0f;
  greetingsSprite = SpriteOverlay::instance().findGreetings();
}

// Turns layer 0 of the quads model into plain vertices on the CPU, then uploads them as an
// immutable buffer. That model is not a triangle list, so it goes through plateQuadVertices
// instead of meshGeometry as the body does. The result is drawn as triangles without an index
// buffer.
void Plates::buildPlatesGeometry() {
  const std::vector<MeshVertex> vertices = plateQuadVertices(requireMeshLayer(kPlatesModel, 0), kPlatesModel);
  platesGeometry = std::make_unique<Geometry>(adapter);
  uploadMeshVertices(*platesGeometry, kResourceUsageImmutable, vertices);
  platesGeometry->setFormat(adapter->defaultFormats[0].get(), kGeometryTriangles);
  platesGeometry->finalize();
}

// Equal radii put every plate's start exactly 1.5 from the origin. Both colours and both sizes are
// the same, so plates start out alike. A rate of 100 over a life of 10 gives 1000 live plates,
// just what maxCount allows; raise them together.
void Plates::createPlateParticles() {
  const ParticleSpawnParams params{.orientation = kNoTurn,
                                   .colorA = platesPlateColor,
                                   .colorB = platesPlateColor,
                                   .rate = 100.0f,
                                   .speed = 1.0f,
                                   .life = 10.0f,
                                   .sizeMin = 0.1f,
                                   .sizeMax = 0.1f,
                                   .maxCount = 1000};
  plateParticles.init(adapter, params, kInstancedMeshes, sphereEmitter(1.5f, 1.5f), false);
  plateParticles.particleCallback = animatePlateParticle;
  // A bare pointer to this scene, so the scene must stay at the same address for as long as the
  // particles are updated.
  plateParticles.callbackContext = this;
}

// Dust starts anywhere from 5 to 200 away, which leaves the middle clear. At a rate of 500 the
// 4000 places fill after 8 units of time, so kDustLife and maxCount depend on each other. The
// speed is not named and takes the default of ParticleSpawnParams.
void Plates::createDustParticles() {
  const ParticleSpawnParams params{.orientation = kNoTurn,
                                   .colorA = {0.1f, 0.1f, 0.1f, 0.1f},
                                   .colorB = {0.5f, 0.5f, 0.5f, 0.2f},
                                   .rate = 500.0f,
                                   .life = kDustLife,
                                   .sizeMin = 0.1f,
                                   .sizeMax = 0.3f,
                                   .maxCount = 4000};
  dustParticles.init(adapter, params, kPointSprites, sphereEmitter(200.0f, 5.0f), false);
  dustParticles.particleCallback = animateDustParticle;
  dustParticles.callbackContext = this;
  dustParticles.depthSorted = true;
}

// Resetting an empty pointer does nothing, so this may run twice or before init. The tetra layers,
// particle systems and lights are not touched here.
void Plates::release() {
  normalOffsetShader.reset();
  gbufferShader.reset();
  hdrTarget.reset();
  platesGeometry.reset();
  bodyGeometry.reset();
}
