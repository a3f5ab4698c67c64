#pragma once
// Assembles quads, boxes, UV spheres, 12-sided cylinders and free triangles on the CPU as
// positions, normals, texture coordinates and 16-bit indices, and uploads them into a Geometry
// as one interleaved 32-byte vertex buffer and one 16-bit index buffer.

#include "engine/GpuResourceDesc.h"
#include "engine/Vector4.h"

#include <cstdint>
#include <vector>

class Geometry;

struct TexCoord {
  float u = 0;
  float v = 0;
};

class MeshBuilder {
public:
  // The 16-bit index bounds a builder to this many vertices.
  static constexpr std::size_t kMaxVertices = 65536;

  // Reuses the first vertex within 0.001 of position on each axis (keeping its normal and uv),
  // else appends one.
  std::uint16_t addVertex(const Vector4& position, const Vector4& normal, TexCoord uv);
  void addTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c);
  // Corners c, c + v, c + v + u, c + u with normal cross(normalize(v), normalize(u)).
  void addQuad(const Vector4& corner, const Vector4& u, const Vector4& v);
  // Six outward-facing quads: 24 vertices, 36 indices.
  void addBox(const Vector4& centre, const Vector4& size);
  // (segments + 1)^2 vertices and 2 segments^2 triangles; nothing for segments < 0.
  void addSphere(const Vector4& centre, float radius, int segments);
  // Twelve segments about the y axis, with shared side vertices and two caps.
  void addCylinder(const Vector4& centre, float radius, float height);

  // Index resource and vertex resource 0 of the geometry, the vertex flags being usage | vertex
  // buffer. The builder keeps its arrays.
  void upload(Geometry& geometry, GpuResourceFlags usage) const;
  void clear();

  std::vector<Vector4> positions;
  std::vector<Vector4> normals;
  std::vector<TexCoord> uvs;
  std::vector<std::uint16_t> indices;

private:
  std::uint16_t appendVertex(const Vector4& position, const Vector4& normal, TexCoord uv);
};
