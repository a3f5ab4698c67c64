/*
 * Draws particles as a point list from one dynamic vertex buffer. init sizes the buffer for
 * maxCount, update copies the particles in the order given, and draw sets the camera matrices and
 * draws the points. The uploaded count is not remembered, so draw must be given the count of the
 * last update.
 */
#include "toolkit/PointSpriteRenderer.h"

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
#include "toolkit/ShaderLoader.h"

void PointSpriteRenderer::init(Adapter* adapter, std::int32_t maxCount) {
  ShaderEntryPoints entries;
  entries.vs = "mainVS";
  entries.gs = "mainGS";
  entries.ps = "mainPS";
  loadProgram(adapter, "pointsprites", entries, kRenderDepthTest, kBlendAlpha);

  // The elements must match PointSpriteVertex field by field (12, 16 and 8 bytes), because update
  // writes that struct straight into the buffer.
  const VertexElement declaration[] = {kElementPosition, kElementColor0 | elementFormat(kElementFloat4),
                                       kElementTexcoord0, 0};
  vertexFormat = adapter->createVertexFormat(declaration);
  const std::int32_t stride = static_cast<std::int32_t>(vertexFormat->strides[0]);

  geometry = std::make_unique<Geometry>(adapter);
  GpuResourceDesc buffer{};
  buffer.flags = kResourceUsageDynamic | kResourceVertexBuffer;
  // One element is a whole vertex, 288 bits for 36 bytes, so width counts particles.
  buffer.bitsPerElement = stride * 8;
  buffer.width = maxCount;
  buffer.arraySize = 1;
  geometry->vertexResources[0] = std::make_unique<GpuResource>(adapter, buffer);
  geometry->setFormat(vertexFormat.get(), kGeometryPoints);
  geometry->finalize();
}

void PointSpriteRenderer::update(const Particle* particles, std::int32_t count) {
  DynamicBufferWrite write(*geometry->vertexResources[0]);
  PointSpriteVertex* vertices = write.as<PointSpriteVertex>();
  // count must stay within the maxCount of init, the length of the buffer. Keeping the order
  // matters: alpha blending follows it, which is why a sorted system uploads its farthest
  // particles first.
  for (std::int32_t i = 0; i < count; ++i) {
    const Particle& p = particles[i];
    vertices[i] = {{p.position.x, p.position.y, p.position.z},
                   {p.color.x, p.color.y, p.color.z, p.color.w},
                   {p.size, p.size}};
  }
}

void PointSpriteRenderer::draw(Context* context, const Camera& camera, std::int32_t count) {
  // The sign is tested before the cast, which would turn -1 into 4294967295. A count of zero
  // passes.
  KX_CHECK(count >= 0 && static_cast<std::uint32_t>(count) <= geometry->vertexCount,
           "point sprite draw beyond the particle slots");
  ConstantBuffer* constants = shader->constantBuffers[0].get();
  KX_CHECK(constants != nullptr, "point sprite program without constant buffer 0");
  constants->map();
  constants->setMatrix("gWorldView", camera.view());
  constants->setMatrix("gProj", camera.projection);
  const float size[2] = {1.0f, 1.0f};
  constants->setVariable("gSize", size);
  constants->unmap();

  // Starting at vertex 0 and ending at count leaves out the slots the last update did not write.
  const std::uint32_t range[2] = {0, static_cast<std::uint32_t>(count)};
  DrawCall call;
  call.shader = shader.get();
  call.geometry = geometry.get();
  call.range = range;
  context->draw(call);
}
