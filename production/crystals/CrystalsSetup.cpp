/*
 * Builds everything the crystal scene draws with and lets go of it again. The constructor only
 * sets the free camera's pitch; init loads programs and models, creates the instance, ripple and
 * swarm buffers, and wires up camera path, lights and swarm. Several steps feed later ones: the
 * vertex format gives the stride that sizes the instance data, and that data seeds both crystal
 * buffers. Path animator and attractor are handed raw pointers to objects the scene owns, so those
 * must stay alive while in use.
 */
#include "production/crystals/Crystals.h"

#include "engine/Adapter.h"
#include "engine/Geometry.h"
#include "engine/GpuResource.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/VertexFormat.h"
#include "production/ScenePasses.h"
#include "production/crystals/CrystalsPathKnots.h"
#include "production/crystals/RippleSurface.h"
#include "toolkit/ShaderLoader.h"
#include "toolkit/TextureCache.h"

namespace {

constexpr const char* kCrystalModel = "krysztaly.lwo";
constexpr const char* kObeliskModel = "obelisk.lwo";
// Entry i names the surface that goes into obeliskParts[i], so the order here decides what
// drawObelisk finds at each index.
constexpr const char* kObeliskSurfaces[3] = {"Bubble", "Inner", "Ship"};
// Triangle lists; the 16-bit index width is unused without an index resource.
constexpr GeometryFlags kModelFlags = kGeometryTriangles | kGeometryIndex16;
constexpr GeometryFlags kRippleFlags = kGeometryTriangles | kGeometryIndex32;
// Dynamic because the CPU rewrites the crystal instances and the swarm lines every frame.
constexpr GpuResourceFlags kDynamicVertices = kResourceUsageDynamic | kResourceVertexBuffer;
constexpr GpuResourceFlags kImmutableIndices = kResourceUsageImmutable | kResourceIndexBuffer;
// bufferDesc is given element sizes in bits, so byte sizes are multiplied by this first.
constexpr std::int32_t kBitsPerByte = 8;

constexpr float kPathSmoothing = 0.75f;
// A quarter turn, pi / 2.
constexpr float kFreeCameraPitch = 1.5707964f;
const Vector4 kUp{0.0f, 1.0f, 0.0f, 0.0f};

// The view init leaves until the first update replaces it.
const Matrix4 kStartPlacement = Matrix4::translation(0.0f, 2.0f, -8.0f);
const Vector4 kStartTarget{-1.0f, 0.0f, 0.0f, 0.0f};

constexpr int kMovingLights = 5;
const Vector4 kFixedLightPosition{0.0f, 30.0f, 0.0f, 0.0f};
const Vector4 kLightColor{1.0f, 1.0f, 1.0f, 0.0f};
constexpr float kLightRadius = 100.0f;
constexpr float kLightBrightness = 100.0f;

constexpr float kSwarmRadius = 0.25f;
const Vector4 kSwarmRotationSpeed{2.05f, 1.025f, 1.025f, 0.0f};
const Vector4 kSwarmOrbitFrequency{1.0f, 1.0f, 1.0f, 0.0f};
constexpr float kSwarmOrbitRadius = 0.2f;
constexpr float kSwarmCubeSize = 0.09f;
constexpr float kSwarmBlend = 0.95f;
constexpr std::int32_t kSwarmAttractorId = 0;
constexpr float kSwarmLift = 1.0f;

// Slot 0 per vertex: the model corners; slot 1 per instance: one CrystalInstance.
constexpr VertexElement kInstanced = kElementPerInstance | elementSlot(1);
// The slot 1 elements describe one instance: four world matrix rows, then a three-float colour.
// buildCrystalInstances has to write records of this same layout, and slotStride(1) supplies their
// size. The 0 closes the list.
constexpr VertexElement kInstanceDeclaration[] = {kElementPosition,
                                                  kElementNormal,
                                                  kElementTexcoord0,
                                                  kInstanced | kElementWorld0,
                                                  kInstanced | (kElementWorld0 + 1),
                                                  kInstanced | (kElementWorld0 + 2),
                                                  kInstanced | (kElementWorld0 + 3),
                                                  kInstanced | kElementColor0 | elementFormat(kElementFloat3),
                                                  0};

ShaderEntryPoints vertexPixelEntries(const char* vertex, const char* pixel) {
  // Stages not named here keep their defaults; the swarm program adds its geometry stage to the
  // returned value.
  ShaderEntryPoints entries;
  entries.vs = vertex;
  entries.ps = pixel;
  return entries;
}

// Knot after knot; a curve that already has points gets the two handle places first.
void appendKnot(BezierCurve& curve, const Vector4& knot) {
  // Cubic Bezier layout: n knots make 3n - 2 points, with knot i at index 3i. Four knots give 10
  // points, the knots at 0, 3, 6 and 9. The handles between them start out on the later knot,
  // until smoothBezierCurve is run over the whole curve.
  const int copies = curve.empty() ? 1 : 3;
  for (int i = 0; i < copies; ++i) curve.push_back(knot);
}

}  // namespace

Crystals::Crystals(Screen* screen, Adapter* adapter, Context* context) : Scene(screen, adapter, context) {
  freeCamera.pitch = kFreeCameraPitch;
}

// Defined here, where the owned types are complete, as unique_ptr requires in order to delete
// them.
Crystals::~Crystals() = default;

void Crystals::init() {
  environmentTexture = loadTexture(adapter, "blue1024_nohdr.dds");
  hdrTarget = createSceneTarget(adapter, *screen);

  const ShaderEntryPoints materialEntries = vertexPixelEntries("VS", "PS");
  kaleidoscopeShader = loadSceneProgram(adapter, "gbufferKaleidoscopeInstanced", materialEntries);
  gridShader = loadSceneProgram(adapter, "gbuffer", materialEntries);
  obeliskShader = loadSceneProgram(adapter, "gbuffer", materialEntries);

  imageLighting.init(context, adapter, screen);
  imageLighting.bloomEnabled = false;

  instanceFormat = adapter->createVertexFormat(kInstanceDeclaration);
  // The stride has to be known before the instance data is allocated and built below.
  instanceStride = instanceFormat->slotStride(1);

  // Each node gets its own copy of the model geometry, because the two differ in the instance
  // buffer attached to slot 1.
  for (TransformNode& node : crystalNodes)
    node.geometry = meshLayerGeometry(adapter, kCrystalModel, 0, nullptr);
  // The first frame fills node 0 and then draws node 1.
  crystalNodeIndex = 0;

  for (std::size_t i = 0; i < obeliskParts.size(); ++i)
    obeliskParts[i].geometry = meshGeometry(adapter, kObeliskModel, 0, kObeliskSurfaces[i], kModelFlags);

  instanceCount = kCrystalCount;
  const std::size_t instanceBytes = static_cast<std::size_t>(instanceStride) * static_cast<std::size_t>(instanceCount);
  instanceData = std::make_unique<std::uint8_t[]>(instanceBytes);
  // Gives both buffers valid contents. The first frame draws the node it has not filled, so it
  // shows this field for time 0.
  buildCrystalInstances(0.0f);

  const GpuResourceDesc instanceBuffer =
      bufferDesc(kDynamicVertices, static_cast<std::int32_t>(instanceStride) * kBitsPerByte, instanceCount);
  for (TransformNode& node : crystalNodes) {
    Geometry& geometry = *node.geometry;
    // Slot 0 came filled from the model. A resource already in slot 1 would be destroyed by the
    // assignment below, so the slot must be empty.
    KX_CHECK(!geometry.vertexResources[1], "vertex slot 1 already holds a resource");
    geometry.vertexResources[1] =
        std::make_unique<GpuResource>(adapter, instanceBuffer, instanceData.get(), instanceBytes);
    // Replaces the loader's format with the one that also reads slot 1; finalize follows once both
    // the buffers and the format are in place.
    geometry.setFormat(instanceFormat.get(), kModelFlags);
    geometry.finalize();
  }

  // The ripple surface is static: these vectors live only until init returns, and the GPU copies
  // remain.
  const std::vector<MeshVertex> rippleGrid = rippleVertices();
  const std::vector<std::uint32_t> rippleTriangles = rippleIndices();
  gridGeometry = std::make_unique<Geometry>(adapter);
  uploadMeshVertices(*gridGeometry, kResourceUsageDynamic, rippleGrid);
  KX_CHECK(!gridGeometry->indexResource, "the index slot already holds a resource");
  // An immutable buffer cannot be written after creation, so the indices are passed in here: 99 *
  // 99 * 6 = 58806 of them, four bytes each.
  gridGeometry->indexResource =
      std::make_unique<GpuResource>(adapter, bufferDesc(kImmutableIndices, 32, kRippleIndexCount),
                                    rippleTriangles.data(), rippleTriangles.size() * sizeof(std::uint32_t));
  gridGeometry->setFormat(adapter->defaultFormats[0].get(), kRippleFlags);
  gridGeometry->finalize();

  camera.transform(kStartPlacement, 0);
  // Looks from the eye the placement above has just set, so the two calls cannot be swapped.
  camera.lookAt(camera.eye, kStartTarget, kUp);
  camera.updateProjection(screen->settings.width, screen->settings.height);

  // Both curves grow by one knot per entry, so they keep the same number of points and their knots
  // stay paired by index.
  for (const CrystalsPathKnot& knot : kCrystalsPathKnots) {
    appendKnot(eyeCurve, knot.eye);
    appendKnot(targetCurve, knot.target);
  }
  smoothBezierCurve(eyeCurve, kPathSmoothing);
  smoothBezierCurve(targetCurve, kPathSmoothing);
  eyeController = std::make_unique<BezierCurvePositionController>();
  // Points at a member of this scene, so the scene must not be moved or copied while the
  // controllers are in use.
  eyeController->curve = &eyeCurve;
  targetController = std::make_unique<BezierCurvePositionController>();
  targetController->curve = &targetCurve;
  // The animator borrows camera and controllers; the controllers last until release resets them.
  pathAnimator.camera = &camera;
  pathAnimator.positionController = eyeController.get();
  pathAnimator.targetController = targetController.get();

  // The adapter is set before the init calls that follow.
  lights.adapter = adapter;
  lights.initPointLights();
  lights.initDirectionalLights();
  lights.initLineLights();
  // The moving lights are added at the default position, ahead of the fixed one, which makes six
  // point lights in all.
  for (int i = 0; i < kMovingLights; ++i) lights.addPointLight({}, kLightColor, kLightRadius, kLightBrightness, true);
  lights.addPointLight(kFixedLightPosition, kLightColor, kLightRadius, kLightBrightness, true);

  swarmGenerator = std::make_unique<SphereNoiseAttractorParticlePositionGenerator>();
  swarmGenerator->radius = kSwarmRadius;
  swarmTransform = std::make_unique<RotatorAttractorTransformProvider>();
  swarmTransform->rotationSpeed = kSwarmRotationSpeed;
  swarmTransform->orbitFrequency = kSwarmOrbitFrequency;
  swarmTransform->orbitRadius = kSwarmOrbitRadius;

  ShaderEntryPoints swarmEntries = vertexPixelEntries("mainVS", "mainPS");
  swarmEntries.gs = "mainGS";
  swarmShader = loadSceneProgram(adapter, "linesCubeGBuffer", swarmEntries);

  swarmGeometry = std::make_unique<Geometry>(adapter);
  // Three floats: 3 * 4 * 8 = 96 bits. The format set below has to read the same 12 bytes per
  // vertex that stepSwarm writes.
  const std::int32_t swarmVertexBits = 3 * sizeof(float) * kBitsPerByte;
  // Created without contents; stepSwarm fills it before the first draw. Two vertices per particle
  // make one line each.
  swarmGeometry->vertexResources[0] =
      std::make_unique<GpuResource>(adapter, bufferDesc(kDynamicVertices, swarmVertexBits, 2 * kSwarmSize));
  swarmGeometry->setFormat(adapter->defaultFormats[2].get(), kGeometryLines);
  swarmGeometry->finalize();

  swarmParticles = std::make_unique<AttractorParticle[]>(kSwarmSize);
  swarmCubeSize = kSwarmCubeSize;
  swarmBlend = kSwarmBlend;

  auto attractor = std::make_unique<Attractor>();
  // The attractor covers particles 0 to kSwarmSize - 1 and takes plain pointers; the scene keeps
  // ownership of the transform and the generator.
  attractor->setup(0, kSwarmSize, swarmTransform.get(), swarmGenerator.get());
  add(kSwarmAttractorId, std::move(attractor));
  // One unit above the obelisk's position. It is set before placeParticles, so the particles are
  // placed with the centre already known.
  swarmTransform->center = kObeliskPosition + normalize3(kUp) * kSwarmLift;
  placeParticles(swarmParticles.get());
}

// Resetting an empty pointer does nothing, so a repeated call has no further effect. The draw
// methods dereference these pointers, so no frame may be rendered afterwards.
void Crystals::release() {
  kaleidoscopeShader.reset();
  gridShader.reset();
  obeliskShader.reset();
  hdrTarget.reset();
  instanceFormat.reset();
  gridGeometry.reset();
  instanceData.reset();
  eyeController.reset();
  targetController.reset();
  swarmShader.reset();
  swarmGeometry.reset();
  swarmParticles.reset();
  swarmGenerator.reset();
  swarmTransform.reset();
}
