#pragma once
// The passes every scene frame is made of, in the order a scene runs them: the G-buffer pass,
// the light passes into the scene's lit target, the image lighting, forward extras over the lit
// image (particles, glass, sky) and the post chain into the back buffer; plus the material
// block every G-buffer program reads and the set-up pieces the scenes share.

#include "engine/Geometry.h"
#include "engine/Vector4.h"
#include "engine/ScreenTargets.h"
#include "toolkit/GBuffer.h"
#include "toolkit/PostEffectEntry.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>

class Adapter;
class Camera;
class ConstantBuffer;
class Context;
class GpuResource;
class ImageLighting;
class LightSet;
class MeshLayer;
class ParticleSystem;
class Screen;
class Shader;
class VertexFormat;
struct Matrix4;
struct RenderStateDesc;
struct ShaderEntryPoints;

// The five material variables of a G-buffer program's constant buffer 1.
struct SceneMaterial {
  Vector4 baseColor;
  Vector4 specularColor;
  float roughness = 0.0f;
  float metalness = 0.0f;
  Vector4 emissiveColor;
};

// Writes "gBaseColor", "gSpecularMapColor", "gRoughness", "gMetalness" and "gEmissiveColor", in
// this order, into the mapped buffer.
void setMaterial(ConstantBuffer& constants, const SceneMaterial& material);

// The material as one block: constant buffer 1 of the program mapped, written, unmapped.
void writeMaterial(Shader& shader, const SceneMaterial& material);

// Writes "gWorldViewProj" and "gWorldView", in this order, into the mapped buffer.
void setTransforms(ConstantBuffer& constants, const Matrix4& worldViewProjection, const Matrix4& worldView);

// The transforms as one block: constant buffer 0 of the program mapped, written, unmapped.
void writeTransforms(Shader& shader, const Matrix4& worldViewProjection, const Matrix4& worldView);

// The program's constant buffer at the bind point (a program without one there is a
// programming error).
ConstantBuffer& sceneConstants(Shader& shader, std::uint32_t bindPoint);

// One whole draw of the geometry with the program: not instanced, no range.
void drawWhole(Context& context, Shader& shader, Geometry& geometry);

// One draw of the geometry's first vertexCount elements with the program, not instanced.
void drawFirst(Context& context, Shader& shader, Geometry& geometry, std::uint32_t vertexCount);

// The four G-buffer textures as colour targets 0-3 with the depth texture, colours cleared to
// the packed 0xRRGGBBAA colour and depth to 1.
void bindGBufferPass(Context& context, const GBuffer& gBuffer, GpuResource* depth, std::uint32_t clearColor);

// The lit target alone, cleared to zero; the point, directional and line lights of the set;
// then the targets unbound.
void renderLightPasses(Context& context, LightSet& lights, const GBuffer& gBuffer, GpuResource* depth,
                       const Camera& camera, GpuResource* litTarget);

// The image lighting onto the lit target from the environment cube, with the camera's inverse
// view-projection, its basis and its eye (w 0).
void renderSceneImageLighting(ImageLighting& imageLighting, Context& context, GpuResource* depth,
                              GpuResource* litTarget, GpuResource* environment, const Camera& camera,
                              const GBuffer& gBuffer);

// The lit target with the depth texture, nothing cleared.
void bindForwardPass(Context& context, GpuResource* litTarget, GpuResource* depth);

// The forward pass bound, the particles' renderer drawn when any are alive, the targets unbound.
void drawParticlePass(Context& context, ParticleSystem& particles, const Camera& camera, GpuResource* litTarget,
                      GpuResource* depth);

// An entry of the type with the given parameters (the rest zero).
PostEffectEntry postEntry(PostEffectType type, std::initializer_list<float> parameters = {});
// An entry of the type with all six parameters.
PostEffectEntry postEntry(PostEffectType type, const float (&parameters)[6]);
// An entry of the type with its defaults.
PostEffectEntry defaultPostEntry(PostEffectType type);

// Queues the entries in order and applies the chain from the lit target into the back buffer.
void applyPostChain(Context& context, std::span<const PostEffectEntry> entries, GpuResource* litTarget,
                    const Screen& screen, const GBuffer& gBuffer, const Camera& camera);
void applyPostChain(Context& context, std::initializer_list<PostEffectEntry> entries, GpuResource* litTarget,
                    const Screen& screen, const GBuffer& gBuffer, const Camera& camera);

// Each scene's lit target: the screen's size in the G-buffer's format (shader read, render target).
constexpr ScreenTargets kSceneTarget{GBuffer::kScreenTargets.format, 1};
std::unique_ptr<GpuResource> createSceneTarget(Adapter* adapter, const Screen& screen);

// Depth tested and written, no culling, no blending: the state of the scenes' two-sided programs.
RenderStateDesc twoSidedRenderState();

// A new program loaded by name (the load result is not examined: a missing stage file stops
// the start-up, see shaderLoadFailures), with the render state of the description, or the
// adapter's default when state is null.
std::unique_ptr<Shader> loadSceneProgram(Adapter* adapter, const char* name, const ShaderEntryPoints& entries,
                                         const RenderStateDesc* state = nullptr);

// The program rebuilt from its source with the entries and the render state; when the source
// fails, the old program stays (loadShaderFromSource reports why).
void reloadSceneProgram(Adapter* adapter, const char* name, const ShaderEntryPoints& entries,
                        const RenderStateDesc& state, std::unique_ptr<Shader>& program);

// A geometry of one dynamic vertex buffer of vertexCount vertices of the format's stride, in the
// primitive kind of the flags, for the CPU to rewrite by mapping.
std::unique_ptr<Geometry> dynamicGeometry(Adapter* adapter, VertexFormat* format, GeometryFlags flags,
                                          std::int32_t vertexCount);

// The layer of the cached model. A model with fewer layers than the index needs is a model error
// naming the file, which ends the program.
const MeshLayer& requireMeshLayer(const char* modelFile, std::size_t layerIndex);

// The corners of the model's layer and surface (every polygon when the model has no such
// surface) in vertex slot 0 of a new geometry whose format is not yet set. The layer as
// requireMeshLayer finds it.
std::unique_ptr<Geometry> meshLayerGeometry(Adapter* adapter, const char* modelFile, std::size_t layerIndex,
                                            const char* surfaceName);

// The same as a finished non-indexed triangle list in the adapter's position-normal-uv format
// (the flags' index width is not used without an index resource).
std::unique_ptr<Geometry> meshGeometry(Adapter* adapter, const char* modelFile, std::size_t layerIndex,
                                       const char* surfaceName, GeometryFlags flags = kGeometryTriangles);
