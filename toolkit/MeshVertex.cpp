/*
 * Checks a vertex array and turns it into the vertex resource in slot 0 of a geometry, which must
 * still be empty.
 */
#include "toolkit/MeshVertex.h"

#include "engine/Geometry.h"
#include "engine/GpuResource.h"
#include "engine/Log.h"

#include <cstdint>
#include <limits>

void uploadMeshVertices(Geometry& geometry, GpuResourceFlags flags, const std::vector<MeshVertex>& vertices) {
  KX_CHECK(!geometry.vertexResources[0], "vertex slot 0 already holds a resource");
  KX_CHECK(!vertices.empty(), "immutable vertex buffer without vertices");
  // Dividing the limit avoids overflow in the byte count: 4294967295 / 32 allows 134217727
  // vertices, which also fits the signed width below.
  KX_CHECK(vertices.size() <= std::numeric_limits<std::uint32_t>::max() / sizeof(MeshVertex),
           "vertex buffer larger than 4 GiB");
  GpuResourceDesc desc;
  desc.flags = flags | kResourceVertexBuffer;
  desc.bitsPerElement = 8 * sizeof(MeshVertex);
  desc.width = static_cast<std::int32_t>(vertices.size());
  desc.arraySize = 1;
  geometry.vertexResources[0] =
      std::make_unique<GpuResource>(geometry.adapter, desc, vertices.data(), vertices.size() * sizeof(MeshVertex));
}
