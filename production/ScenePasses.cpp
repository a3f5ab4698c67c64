/*
 * Holds the steps that scenes string together into a frame, and the helpers that build their
 * programs and geometry. A frame's data goes from the G-buffer textures into a lit target, which
 * the light, image lighting and forward passes share, and from there through the post chain to the
 * back buffer. The order matters because the light passes clear the lit target while the forward
 * pass keeps what is in it. The functions keep no state of their own here, but the post chain goes
 * through the one shared PostStack.
 */
#include "production/ScenePasses.h"

#include "engine/Adapter.h"
#include "engine/Camera.h"
#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/DrawCall.h"
#include "engine/Geometry.h"
#include "engine/GpuResource.h"
#include "engine/Log.h"
#include "engine/RenderTargetSet.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/VertexFormat.h"
#include "toolkit/GBuffer.h"
#include "toolkit/ImageLighting.h"
#include "toolkit/LightSet.h"
#include "toolkit/MatrixInverse.h"
#include "toolkit/MeshCache.h"
#include "toolkit/MeshLayerUpload.h"
#include "toolkit/ParticleRenderer.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/PassSetup.h"
#include "toolkit/PostStack.h"
#include "toolkit/ShaderLoader.h"

#include <string>

namespace {

constexpr std::uint32_t kClearToZero = 0x00000000;
constexpr std::size_t kPostParameterCount = 6;
// Transforms and material sit in separate constant buffers, so rewriting one for a draw leaves the
// other as it was.
constexpr std::uint32_t kTransformBindPoint = 0;
constexpr std::uint32_t kMaterialBindPoint = 1;

}  // namespace

// The variables are found by name, so these strings must match the names in the shader source. The
// caller maps the buffer before and unmaps it after; writeMaterial does both.
void setMaterial(ConstantBuffer& constants, const SceneMaterial& material) {
  constants.setVariable("gBaseColor", material.baseColor);
  constants.setVariable("gSpecularMapColor", material.specularColor);
  constants.setVariable("gRoughness", material.roughness);
  constants.setVariable("gMetalness", material.metalness);
  constants.setVariable("gEmissiveColor", material.emissiveColor);
}

void writeMaterial(Shader& shader, const SceneMaterial& material) {
  ConstantBuffer& constants = sceneConstants(shader, kMaterialBindPoint);
  constants.map();
  setMaterial(constants, material);
  constants.unmap();
}

ConstantBuffer& sceneConstants(Shader& shader, std::uint32_t bindPoint) {
  return passConstants(shader, bindPoint);
}

// Needs a mapped buffer, as setMaterial does. A caller with more variables in the same block can
// map it once, call this and write the others before unmapping.
void setTransforms(ConstantBuffer& constants, const Matrix4& worldViewProjection, const Matrix4& worldView) {
  constants.setMatrix("gWorldViewProj", worldViewProjection);
  constants.setMatrix("gWorldView", worldView);
}

void writeTransforms(Shader& shader, const Matrix4& worldViewProjection, const Matrix4& worldView) {
  ConstantBuffer& constants = sceneConstants(shader, kTransformBindPoint);
  constants.map();
  setTransforms(constants, worldViewProjection, worldView);
  constants.unmap();
}

void drawWhole(Context& context, Shader& shader, Geometry& geometry) {
  DrawCall call;
  call.shader = &shader;
  call.geometry = &geometry;
  context.draw(call);
}

void drawFirst(Context& context, Shader& shader, Geometry& geometry, std::uint32_t vertexCount) {
  // The draw call refers to this local array, so the array has to stay in scope until context.draw
  // returns.
  const std::uint32_t range[2] = {0, vertexCount};
  DrawCall call;
  call.shader = &shader;
  call.geometry = &geometry;
  call.range = range;
  context.draw(call);
}

void bindGBufferPass(Context& context, const GBuffer& gBuffer, GpuResource* depth, std::uint32_t clearColor) {
  RenderTargetSet targets(kClearColor | kClearDepthStencil, clearColor, gBuffer.textures[0].get(), depth, 0);
  // The constructor has already filled colour slot 0, so the loop starts at 1. The targets stay
  // bound on return for the caller's draws; unlike the light and particle passes, nothing here
  // unbinds them.
  for (int i = 1; i < GBuffer::kTextureCount; ++i) targets.color[i] = gBuffer.textures[i].get();
  context.bindTargets(targets);
}

void renderLightPasses(Context& context, LightSet& lights, const GBuffer& gBuffer, GpuResource* depth,
                       const Camera& camera, GpuResource* litTarget) {
  // The single clear comes before all three kinds of light, since a clear between them would drop
  // the light already gathered. Depth is not bound as a target here: the light calls receive the
  // texture as an argument instead.
  context.bindTargets(RenderTargetSet(kClearColor | kClearDepthStencil, kClearToZero, litTarget, nullptr, 0));
  lights.renderPointLights(&context, gBuffer, depth, camera);
  lights.renderDirectionalLights(&context, gBuffer, depth, camera);
  lights.renderLineLights(&context, gBuffer, depth, camera);
  context.unbindTargets();
}

void renderSceneImageLighting(ImageLighting& imageLighting, Context& context, GpuResource* depth,
                              GpuResource* litTarget, GpuResource* environment, const Camera& camera,
                              const GBuffer& gBuffer) {
  Matrix4 viewProjection;
  camera.viewProjection(viewProjection);
  Vector4 eyePosition = camera.eye;
  // The w is changed on a copy, so the camera's own eye is untouched.
  eyePosition.w = 0.0f;
  imageLighting.render(&context, depth, litTarget, environment, inverse(viewProjection), camera.basis(), eyePosition,
                       gBuffer);
}

void bindForwardPass(Context& context, GpuResource* litTarget, GpuResource* depth) {
  // The clear flags are 0, so the lit image and the depth of the earlier passes survive and the
  // colour argument has no effect.
  context.bindTargets(RenderTargetSet(0, kClearToZero, litTarget, depth, 0));
}

void drawParticlePass(Context& context, ParticleSystem& particles, const Camera& camera, GpuResource* litTarget,
                      GpuResource* depth) {
  bindForwardPass(context, litTarget, depth);
  // With no live particles only the draw is skipped; the bind and unbind still run, so the targets
  // end up unbound either way.
  if (particles.liveCount != 0) particles.renderer->draw(&context, camera, particles.liveCount);
  context.unbindTargets();
}

PostEffectEntry postEntry(PostEffectType type, std::initializer_list<float> parameters) {
  // The slot array below has six places, and a seventh value would be written past its end.
  KX_CHECK(parameters.size() <= kPostParameterCount, "a post entry has six parameters");
  PostEffectEntry entry;
  entry.type = type;
  float* slots[kPostParameterCount] = {&entry.param1, &entry.param2, &entry.param3,
                                       &entry.param4, &entry.param5, &entry.param6};
  std::size_t index = 0;
  // Values fill the parameters from param1 on: {0.5f, 2.0f} sets param1 to 0.5 and param2 to 2,
  // and param3 to param6 keep what a new PostEffectEntry holds.
  for (float value : parameters) *slots[index++] = value;
  return entry;
}

PostEffectEntry postEntry(PostEffectType type, const float (&parameters)[kPostParameterCount]) {
  return postEntry(type, {parameters[0], parameters[1], parameters[2], parameters[3], parameters[4], parameters[5]});
}

PostEffectEntry defaultPostEntry(PostEffectType type) {
  PostEffectEntry entry = postEntry(type);
  setPostEffectDefaults(entry, type);
  return entry;
}

void applyPostChain(Context& context, std::span<const PostEffectEntry> entries, GpuResource* litTarget,
                    const Screen& screen, const GBuffer& gBuffer, const Camera& camera) {
  // The stack is shared by the whole program, so the pushes and the apply belong together: an
  // entry pushed from elsewhere in between could end up in this chain.
  PostStack& stack = PostStack::instance();
  for (const PostEffectEntry& entry : entries) stack.push(entry);
  stack.apply(&context, litTarget, screen.backBuffer.get(), gBuffer, screen.depthBuffer.get(), camera);
}

void applyPostChain(Context& context, std::initializer_list<PostEffectEntry> entries, GpuResource* litTarget,
                    const Screen& screen, const GBuffer& gBuffer, const Camera& camera) {
  // The span only views the initializer list's array, which lives until the caller's full
  // expression ends and so outlasts this call.
  applyPostChain(context, std::span<const PostEffectEntry>(entries.begin(), entries.size()), litTarget, screen,
                 gBuffer, camera);
}

std::unique_ptr<GpuResource> createSceneTarget(Adapter* adapter, const Screen& screen) {
  return createScreenTarget(adapter, screen, kSceneTarget);
}

RenderStateDesc twoSidedRenderState() {
  return passRenderStateDesc(kRenderDepthTest | kRenderDepthWrite, 0);
}

std::unique_ptr<Shader> loadSceneProgram(Adapter* adapter, const char* name, const ShaderEntryPoints& entries,
                                         const RenderStateDesc* state) {
  std::unique_ptr<Shader> program = loadShaderProgram(adapter, name, entries);
  if (state) program->renderState = adapter->getRenderState(*state);
  return program;
}

void reloadSceneProgram(Adapter* adapter, const char* name, const ShaderEntryPoints& entries,
                        const RenderStateDesc& state, std::unique_ptr<Shader>& program) {
  // The source is loaded into a separate Shader, and the caller's pointer is replaced only after
  // that succeeds. The replacement destroys the old program, so raw pointers or references to it
  // or to its constant buffers must not be kept across a reload.
  auto reloaded = std::make_unique<Shader>(adapter);
  if (!loadShaderFromSource(name, entries, *reloaded)) return;
  reloaded->renderState = adapter->getRenderState(state);
  program = std::move(reloaded);
}

std::unique_ptr<Geometry> dynamicGeometry(Adapter* adapter, VertexFormat* format, GeometryFlags flags,
                                          std::int32_t vertexCount) {
  auto geometry = std::make_unique<Geometry>(adapter);
  // The stride is multiplied by 8 because the description takes the element size in bits: a
  // 32-byte vertex gives 256. The geometry owns the buffer, which is in slot 0 before the format
  // is set and finalize runs.
  geometry->vertexResources[0] = std::make_unique<GpuResource>(
      adapter, bufferDesc(kResourceUsageDynamic | kResourceVertexBuffer,
                          static_cast<std::int32_t>(format->strides[0]) * 8, vertexCount));
  geometry->setFormat(format, flags);
  geometry->finalize();
  return geometry;
}

const MeshLayer& requireMeshLayer(const char* modelFile, std::size_t layerIndex) {
  const Mesh& mesh = *loadMesh(modelFile);
  // Indices count from zero, so a model with 2 layers accepts 0 and 1 and refuses 2. The reference
  // returned below points into the cached mesh and is not the caller's to free.
  if (layerIndex >= mesh.layers.size()) {
    const std::string message = "Model <" + std::string(meshesDir) + modelFile + "> has " +
                                std::to_string(mesh.layers.size()) + " layers; layer " + std::to_string(layerIndex) +
                                " is needed";
    kestrix::fatalError(message.c_str());
  }
  return *mesh.layers[layerIndex];
}

std::unique_ptr<Geometry> meshLayerGeometry(Adapter* adapter, const char* modelFile, std::size_t layerIndex,
                                            const char* surfaceName) {
  // The layer is checked first, so a model with too few layers ends the program before any
  // geometry is made.
  const MeshLayer& layer = requireMeshLayer(modelFile, layerIndex);
  auto geometry = std::make_unique<Geometry>(adapter);
  buildLayerVertexBuffer(*geometry, layer, loadMesh(modelFile)->findSurface(surfaceName));
  return geometry;
}

std::unique_ptr<Geometry> meshGeometry(Adapter* adapter, const char* modelFile, std::size_t layerIndex,
                                       const char* surfaceName, GeometryFlags flags) {
  std::unique_ptr<Geometry> geometry = meshLayerGeometry(adapter, modelFile, layerIndex, surfaceName);
  // meshLayerGeometry leaves the format open, so it is set here, and finalize comes last, once
  // both the vertices and the format are in place. The adapter keeps ownership of the format.
  geometry->setFormat(adapter->defaultFormats[0].get(), flags);
  geometry->finalize();
  return geometry;
}
