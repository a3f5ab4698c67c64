#pragma once
// A drawable: up to four vertex buffers and an optional index buffer (owned GpuResources), a
// VertexFormat (not owned), the primitive kind, the index width and the counts of a whole draw.
// Fill the resource slots, then setFormat, then finalize before the first draw.

#include "engine/GpuResource.h"
#include "platform/D3D11.h"

#include <cstdint>
#include <memory>

class Adapter;
class VertexFormat;

// Vertex buffers of one Geometry, the input slots 0-3 of its format.
constexpr int kMaxVertexBuffers = 4;

// Bits 0-7 control points of a patch list; bits 8-11 the PrimitiveKind; bit 16 16-bit
// indices; bit 17 32-bit indices (bit 16 wins when both are set).
using GeometryFlags = std::uint32_t;

constexpr GeometryFlags kGeometryIndex16 = 0x10000;
constexpr GeometryFlags kGeometryIndex32 = 0x20000;

// PrimitiveKind (bits 8-11): 1 point list, 2 line list, 3 triangle list, 4 line strip,
// 5 triangle strip, 6 line list with adjacency, 7 triangle list with adjacency, 8 patch list.
constexpr GeometryFlags primitiveKindFlags(std::uint32_t kind) { return kind << 8; }

constexpr GeometryFlags kGeometryPoints = primitiveKindFlags(1);
constexpr GeometryFlags kGeometryLines = primitiveKindFlags(2);
constexpr GeometryFlags kGeometryTriangles = primitiveKindFlags(3);

// The topology of the flags' primitive kind; a kind outside 1-8 or a patch list of 0 or more
// than 32 control points is a programming error.
D3D11_PRIMITIVE_TOPOLOGY topologyOf(GeometryFlags flags);

// R16_UINT for bit 16, else R32_UINT for bit 17, else none.
DXGI_FORMAT indexFormatOf(GeometryFlags flags);

class Geometry {
public:
  explicit Geometry(Adapter* adapter);
  Geometry(const Geometry&) = delete;
  Geometry& operator=(const Geometry&) = delete;

  // Stores format and flags; counts from the index resource and vertex resource 0 (required).
  void setFormat(VertexFormat* vertexFormat, GeometryFlags geometryFlags);

  // Caches the device buffers (vertex slots up to the first empty one), index format and
  // topology.
  void finalize();

  bool indexed() const { return indexResource != nullptr; }

  DXGI_FORMAT indexFormat = DXGI_FORMAT_UNKNOWN;
  // The resources' device buffers as finalize found them.
  ID3D11Buffer* indexBuffer = nullptr;
  ID3D11Buffer* vertexBuffers[kMaxVertexBuffers] = {};
  D3D11_PRIMITIVE_TOPOLOGY topology = D3D11_PRIMITIVE_TOPOLOGY_UNDEFINED;
  Adapter* adapter = nullptr;
  // Declared in reverse of their release: the index resource, then the vertex resources.
  std::unique_ptr<GpuResource> vertexResources[kMaxVertexBuffers];
  std::unique_ptr<GpuResource> indexResource;
  VertexFormat* format = nullptr;  // owned elsewhere
  GeometryFlags flags = 0;
  std::uint32_t indexCount = 0;
  std::uint32_t startIndex = 0;
  std::uint32_t vertexCount = 0;
  std::uint32_t baseVertex = 0;
};
