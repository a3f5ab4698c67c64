/*
 * Draws particles as instances of one quad. init builds a fixed quad in vertex slot 0 and a
 * dynamic buffer of maxCount instance records in slot 1. update turns particles into world
 * matrices and colours in that buffer, and draw writes the camera and material constants and
 * issues a single instanced call. init comes first, and draw shows whatever the latest update left
 * in the first count records.
 */
#include "toolkit/InstancedMeshRenderer.h"

#include "engine/Adapter.h"
#include "engine/Camera.h"
#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/DrawCall.h"
#include "engine/Geometry.h"
#include "engine/GpuResource.h"
#include "engine/Log.h"
#include "engine/RenderState.h"
#include "engine/Shader.h"
#include "engine/VertexFormat.h"
#include "toolkit/DynamicBufferWrite.h"
#include "toolkit/MeshBuilder.h"
#include "toolkit/Quaternion.h"
#include "toolkit/ShaderLoader.h"

#include <vector>

void InstancedMeshRenderer::init(Adapter* adapter, std::int32_t maxCount) {
  ShaderEntryPoints entries;
  entries.vs = "VS";
  entries.ps = "PS";
  loadProgram(adapter, "particleMeshInstanced", entries, kRenderDepthTest | kRenderDepthWrite, 0);

  const VertexElement instanced = kElementPerInstance | elementSlot(1);
  // The per-instance elements follow the field order of ParticleInstance: four world rows of 16
  // bytes, then a 16-byte colour, 80 in all. A change to one side needs the same change to the
  // other. The final 0 ends the list.
  const VertexElement declaration[] = {kElementPosition,
                                       kElementNormal,
                                       instanced | kElementWorld0,
                                       instanced | (kElementWorld0 + 1),
                                       instanced | (kElementWorld0 + 2),
                                       instanced | (kElementWorld0 + 3),
                                       instanced | kElementColor0 | elementFormat(kElementFloat4),
                                       0};
  vertexFormat = adapter->createVertexFormat(declaration);
  const std::int32_t vertexStride = static_cast<std::int32_t>(vertexFormat->strides[0]);
  const std::int32_t instanceStride = static_cast<std::int32_t>(vertexFormat->strides[1]);

  geometry = std::make_unique<Geometry>(adapter);
  MeshBuilder quad;
  quad.addQuad({0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f});
  // bufferDesc takes the element size in bits and then the element count: 16 for one index here,
  // and the stride times 8 for the vertex buffers below.
  geometry->indexResource =
      std::make_unique<GpuResource>(adapter, bufferDesc(kResourceUsageImmutable | kResourceIndexBuffer, 16,
                                          static_cast<std::int32_t>(quad.indices.size())),
                      quad.indices.data(), quad.indices.size() * sizeof(std::uint16_t));

  std::vector<float> vertices;
  for (std::size_t v = 0; v < quad.positions.size(); ++v) {
    const Vector4& p = quad.positions[v];
    const Vector4& n = quad.normals[v];
    // Six floats per vertex, position then normal, interleaved in the order of the declaration's
    // slot 0 elements.
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
  }
  geometry->vertexResources[0] =
      std::make_unique<GpuResource>(adapter, bufferDesc(kResourceUsageImmutable | kResourceVertexBuffer, vertexStride * 8,
                                          static_cast<std::int32_t>(quad.positions.size())),
                      vertices.data(), vertices.size() * sizeof(float));

  // Until the first update each slot holds an identity world matrix and a zero colour, so the
  // buffer never starts with undefined contents.
  ParticleInstance identity{};
  for (int i = 0; i < 4; ++i) identity.world[i][i] = 1.0f;
  const std::vector<ParticleInstance> instances(static_cast<std::size_t>(maxCount), identity);
  geometry->vertexResources[1] =
      std::make_unique<GpuResource>(adapter, bufferDesc(kResourceUsageDynamic | kResourceVertexBuffer, instanceStride * 8, maxCount),
                      instances.data(), instances.size() * sizeof(ParticleInstance));

  geometry->setFormat(vertexFormat.get(), kGeometryTriangles | kGeometryIndex16);
  geometry->finalize();
}

void InstancedMeshRenderer::update(const Particle* particles, std::int32_t count) {
  // The caller keeps count within the maxCount of init, as one record is written per particle. All
  // 20 floats of each record are assigned, so nothing relies on what the buffer held before;
  // records past count are not written.
  DynamicBufferWrite write(*geometry->vertexResources[1]);
  ParticleInstance* instances = write.as<ParticleInstance>();
  for (std::int32_t i = 0; i < count; ++i) {
    const Particle& p = particles[i];
    const Matrix4 rotation = quaternionRotation(p.orientation);
    ParticleInstance& instance = instances[i];
    // Vertices are row vectors: scale and rotation fill the upper 3 x 3 part and the position goes
    // in row 3. With size 2, no rotation and position (5, 0, 0), the local point (1, 0, 0) lands
    // at (2, 0, 0) + (5, 0, 0) = (7, 0, 0).
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) instance.world[row][column] = p.size * rotation.m[row][column];
      instance.world[row][3] = 0.0f;
    }
    instance.world[3][0] = p.position.x;
    instance.world[3][1] = p.position.y;
    instance.world[3][2] = p.position.z;
    instance.world[3][3] = 1.0f;
    instance.color[0] = p.color.x;
    instance.color[1] = p.color.y;
    instance.color[2] = p.color.z;
    instance.color[3] = p.color.w;
  }
}

void InstancedMeshRenderer::draw(Context* context, const Camera& camera, std::int32_t count) {
  // The width of the instance buffer is its record count, the maxCount of init. A count of 0
  // passes the check.
  KX_CHECK(count >= 0 && count <= geometry->vertexResources[1]->desc.width,
           "instanced particle draw beyond the particle slots");
  ConstantBuffer* transforms = shader->constantBuffers[0].get();
  ConstantBuffer* material = shader->constantBuffers[1].get();
  KX_CHECK(transforms && material, "instanced particle program without constant buffers 0 and 1");
  Matrix4 viewProjection;
  camera.viewProjection(viewProjection);
  transforms->map();
  transforms->setMatrix("gViewProj", viewProjection);
  transforms->setMatrix("gView", camera.view());
  transforms->unmap();

  // One fixed material serves all particles. By the G-buffer's rule, a base colour of 0.5 gives a
  // reflectance of 0.01 x 0.2 + 0.5 x 0.8 = 0.402 and a diffuse colour of 0.5 x 0.2 = 0.1.
  const float specular[4] = {0.01f, 0.01f, 0.01f, 0.0f};
  const float roughness = 0.2f;
  const float metalness = 0.8f;
  const float emissive[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  material->map();
  material->setVariable("gSpecularMapColor", specular);
  material->setVariable("gRoughness", roughness);
  material->setVariable("gMetalness", metalness);
  material->setVariable("gEmissiveColor", emissive);
  material->unmap();

  DrawCall call;
  call.instanceCount = static_cast<std::uint32_t>(count);
  call.flags = kDrawInstanced;
  call.shader = shader.get();
  call.geometry = geometry.get();
  context->draw(call);
}
