/*
 * Works out what a draw needs from a Geometry's flags and resources. setFormat stores the flags
 * and takes the counts; finalize then reads those flags and caches plain buffer pointers. After a
 * change of resources or flags, finalize has to run again or the cached values are stale.
 */
#include "engine/Geometry.h"

#include "engine/GpuResource.h"
#include "engine/Log.h"

D3D11_PRIMITIVE_TOPOLOGY topologyOf(GeometryFlags flags) {
  static constexpr D3D11_PRIMITIVE_TOPOLOGY kTopologies[8] = {
      D3D11_PRIMITIVE_TOPOLOGY_POINTLIST,     D3D11_PRIMITIVE_TOPOLOGY_LINELIST,
      D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST,  D3D11_PRIMITIVE_TOPOLOGY_LINESTRIP,
      D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP, D3D11_PRIMITIVE_TOPOLOGY_LINELIST_ADJ,
      D3D11_PRIMITIVE_TOPOLOGY_TRIANGLELIST_ADJ,
  };
  const std::uint32_t kind = (flags >> 8) & 0xFu;
  KX_CHECK(kind >= 1 && kind <= 8, "primitive kind outside 1-8");
  // Kind 8 skips the table because its topology also depends on the control points.
  if (kind < 8) return kTopologies[kind - 1];
  const std::uint32_t controlPoints = flags & 0xFFu;
  KX_CHECK(controlPoints >= 1 && controlPoints <= 32, "patch list control points outside 1-32");
  // D3D11 numbers the patch lists in sequence from 33 for one control point, so 3 points give 35.
  return static_cast<D3D11_PRIMITIVE_TOPOLOGY>(32 + controlPoints);
}

DXGI_FORMAT indexFormatOf(GeometryFlags flags) {
  if (flags & kGeometryIndex16) return DXGI_FORMAT_R16_UINT;
  if (flags & kGeometryIndex32) return DXGI_FORMAT_R32_UINT;
  return DXGI_FORMAT_UNKNOWN;
}

Geometry::Geometry(Adapter* owner) : adapter(owner) {}

void Geometry::setFormat(VertexFormat* vertexFormat, GeometryFlags geometryFlags) {
  KX_CHECK(vertexResources[0] != nullptr, "geometry format set without vertex resource 0");
  format = vertexFormat;
  flags = geometryFlags;
  startIndex = 0;
  baseVertex = 0;
  // The width of a buffer resource counts elements, not bytes, so it serves directly as the index
  // count.
  indexCount = indexResource ? static_cast<std::uint32_t>(indexResource->desc.width) : 0;
  vertexCount = static_cast<std::uint32_t>(vertexResources[0]->desc.width);
}

void Geometry::finalize() {
  indexBuffer = indexResource ? indexResource->buffer() : nullptr;
  indexFormat = DXGI_FORMAT_UNKNOWN;
  for (ID3D11Buffer*& buffer : vertexBuffers) buffer = nullptr;
  // Stops at the first gap: with slots 0 and 2 filled, only slot 0 is cached and the rest stay
  // null.
  for (int slot = 0; slot < kMaxVertexBuffers && vertexResources[slot]; ++slot)
    vertexBuffers[slot] = vertexResources[slot]->buffer();
  indexFormat = indexFormatOf(flags);
  topology = topologyOf(flags);
}
