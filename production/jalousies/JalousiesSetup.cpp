/*
 * Builds what the scene needs before its first frame and lets part of it go again. The constructor
 * only stores settings; init loads the textures and programs, builds the lamp and ring geometry,
 * and sets up the lights, the particles and the camera presets. Several steps depend on earlier
 * ones: the ring vertices are allocated, then built, then copied into their buffer, and the
 * presets are filled before one is applied. The lamp's globals are read along the way, so they
 * must hold their values by then.
 */
#include "production/jalousies/Jalousies.h"

#include "engine/Adapter.h"
#include "engine/Geometry.h"
#include "engine/GpuResource.h"
#include "engine/RenderStateDesc.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "production/ScenePasses.h"
#include "production/jalousies/JalousiesLamp.h"
#include "toolkit/MeshBuilder.h"
#include "toolkit/ShaderLoader.h"
#include "toolkit/TextureCache.h"

namespace {

constexpr float kBloomIntensity = 0.5f;
constexpr float kBloomRadius = 50.0f;
constexpr float kFreeCameraPitch = 1.5707964f;

const Vector4 kSkyTint{1.0f, 0.2f, 0.1f, 0.0f};

constexpr float kLampRadius = 1.5f;
constexpr int kLampSegments = 16;
constexpr GeometryFlags kLampFlags = kGeometryIndex16 | kGeometryTriangles;

const Vector4 kStartEye{1.0f, 0.0f, -20.0f, 0.0f};
const Vector4 kStartTarget{-1.0f, 0.0f, 0.0f, 0.0f};
const Vector4 kUp{0.0f, 1.0f, 0.0f, 0.0f};

const Vector4 kLightOrigin{0.0f, 0.0f, 0.0f, 0.0f};
constexpr float kLightRadius = 200.0f;

constexpr GeometryFlags kRingFlags = kGeometryIndex32 | primitiveKindFlags(6);
// 24 bytes of RingVertex make 192 bits; bufferDesc takes element sizes in bits.
constexpr std::int32_t kRingVertexBits = sizeof(RingVertex) * 8;
constexpr std::int32_t kRingIndexBits = 32;

constexpr float kParticleRate = 200.0f;
constexpr float kParticleSpeed = 0.4f;
constexpr float kParticleLife = 1.5f;
constexpr float kParticleSize = 0.4f;
constexpr std::int32_t kParticleCount = 2000;
constexpr std::int32_t kPointSprites = 1;
constexpr float kShellOuterRadius = 1.0f;
constexpr float kShellInnerRadius = 0.8f;

// One vertex buffer or index buffer of the rings with its initial contents.
std::unique_ptr<GpuResource> ringBuffer(Adapter* adapter, GpuResourceFlags flags, std::int32_t bitsPerElement,
                                        std::size_t count, const void* data) {
  // The element size goes back from bits to bytes for the data length, so it must be a multiple of
  // 8: 18060 ring vertices of 192 bits give 18060 * 24 = 433440 bytes.
  return std::make_unique<GpuResource>(adapter, bufferDesc(flags, bitsPerElement, static_cast<std::int32_t>(count)),
                                       data, count * static_cast<std::size_t>(bitsPerElement / 8));
}

}  // namespace

Jalousies::Jalousies(Screen* screen, Adapter* adapter, Context* context) : Scene(screen, adapter, context) {
  imageLighting.bloomIntensity = kBloomIntensity;
  imageLighting.bloomRadius = kBloomRadius;
  imageLighting.bloomEnabled = true;
  freeCamera.yaw = 0.0f;
  freeCamera.pitch = kFreeCameraPitch;
}

// Members go in reverse of their declaration: the sky box's box and program, the presets, the
// particles, the lights, the image lighting.
Jalousies::~Jalousies() = default;

void Jalousies::init() {
  environmentTexture = loadTexture(adapter, "blue1024_nohdr.dds");
  skyBox.init(adapter);
  skyBox.color = kSkyTint;
  hdrTarget = createSceneTarget(adapter, *screen);

  lampShader = loadSceneProgram(adapter, "gbuffer", {.vs = "VS", .ps = "PS"});
  const RenderStateDesc ringState = twoSidedRenderState();
  ringShader = loadSceneProgram(adapter, "jalousiesGBuffer", {.vs = "VS", .gs = "GS", .ps = "PS"}, &ringState);

  MeshBuilder lamp;
  lamp.addSphere({0.0f, 0.0f, 0.0f, 0.0f}, kLampRadius, kLampSegments);
  lampGeometry = std::make_unique<Geometry>(adapter);
  lamp.upload(*lampGeometry, kResourceUsageImmutable);
  lampGeometry->setFormat(adapter->defaultFormats[0].get(), kLampFlags);
  lampGeometry->finalize();

  // This view is provisional: applyPreset(0) near the end of init points the camera from the first
  // preset's eye to its target.
  camera.transform(Matrix4::translation(kStartEye.x, kStartEye.y, kStartEye.z), 0);
  camera.lookAt(camera.eye, kStartTarget, kUp);
  camera.updateProjection(screen->settings.width, screen->settings.height);

  imageLighting.init(context, adapter, screen);

  lightSet.adapter = adapter;
  lightSet.initPointLights();
  lightSet.initDirectionalLights();
  lightSet.initLineLights();
  lightSet.addPointLight(kLightOrigin, jalousiesLightColour, kLightRadius, jalousiesLampBrightness, true);

  // The array form of make_unique zeroes the vertices, which is why normals that nobody writes
  // stay zero. The array must exist before buildRings, and buildRings must run before the buffer
  // below takes the array as its initial contents.
  ringVertices = std::make_unique<RingVertex[]>(kRingVertexCount);
  const std::vector<std::uint32_t> indices = ringSegmentIndices();
  buildRings(0.0f);
  ringGeometry = std::make_unique<Geometry>(adapter);
  // The vertex buffer is dynamic, so the CPU can write new ring positions into it later. The
  // indices depend only on the layout, so their buffer is immutable and must get its contents at
  // creation.
  ringGeometry->vertexResources[0] = ringBuffer(adapter, kResourceVertexBuffer | kResourceUsageDynamic,
                                                kRingVertexBits, kRingVertexCount, ringVertices.get());
  ringGeometry->indexResource =
      ringBuffer(adapter, kResourceIndexBuffer | kResourceUsageImmutable, kRingIndexBits, indices.size(), indices.data());
  ringGeometry->setFormat(adapter->defaultFormats[1].get(), kRingFlags);
  ringGeometry->finalize();

  ParticleSpawnParams spawn;
  spawn.orientation = {0.0f, 0.0f, 0.0f, 1.0f};
  // Equal ends for the colour and size ranges leave no variation between particles.
  spawn.colorA = jalousiesLightColour;
  spawn.colorB = jalousiesLightColour;
  spawn.rate = kParticleRate;
  spawn.speed = kParticleSpeed;
  spawn.life = kParticleLife;
  spawn.sizeMin = kParticleSize;
  spawn.sizeMax = kParticleSize;
  spawn.gravity = 0.0f;
  spawn.maxCount = kParticleCount;
  auto shell = std::make_unique<SphereEmitter>();
  shell->outerRadius = kShellOuterRadius;
  shell->innerRadius = kShellInnerRadius;
  // Ownership of the shell passes to the particle system here and the local pointer becomes null,
  // so both radii have to be set before this call.
  particles.init(adapter, spawn, kPointSprites, std::move(shell), false);
  particles.depthSorted = false;
  particles.particleCallback = animateParticle;
  // The callback gets this raw pointer, so the scene must stay at the same address for as long as
  // the particles are animated.
  particles.callbackContext = this;

  presets.assign(kJalousiesPresets.begin(), kJalousiesPresets.end());
  applyPreset(0);

  vhsStrength = 0.0f;
  vhsDesync = 0.0f;
}

// The index isn't checked: it must lie between 0 and presets.size() - 1, and a negative one would
// turn into a huge subscript. With an empty preset list no index is valid, so init fills the list
// first.
void Jalousies::applyPreset(std::int32_t index) {
  presetIndex = index;
  const CameraPreset& preset = presets[static_cast<std::size_t>(index)];
  camera.lookAt(preset.eye, preset.target, kUp);
}

// Resetting an empty pointer does nothing, so a second call has no effect. The ring vertices go
// too, so they must be allocated again before rings can be rebuilt; the lights, particles and
// image lighting are left to the destructor.
void Jalousies::release() {
  lampShader.reset();
  ringShader.reset();
  hdrTarget.reset();
  lampGeometry.reset();
  ringGeometry.reset();
  ringVertices.reset();
}
