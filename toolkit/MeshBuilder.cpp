/*
 * Builds shapes into parallel position, normal and uv arrays plus a triangle index list, then
 * packs them into GPU buffers. Each shape adds its vertices through appendVertex, directly or by
 * way of addVertex, which keeps the three arrays equally long. Shapes accumulate in one builder,
 * so their indices count on from the vertices already there. Their triangles wind so that (second
 * - first) x (third - first) points along the surface normal.
 */
#include "toolkit/MeshBuilder.h"

#include "engine/Geometry.h"
#include "engine/GpuResource.h"
#include "engine/Log.h"
#include "toolkit/MeshVertex.h"

#include <cmath>
#include <limits>

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kCylinderStep = 0.5235988f;     // pi / 6
constexpr float kCylinderUvStep = 0.083333336f;  // 1 / 12

bool near(const Vector4& a, const Vector4& b) {
  return std::fabs(a.x - b.x) < 0.001f && std::fabs(a.y - b.y) < 0.001f && std::fabs(a.z - b.z) < 0.001f;
}

}  // namespace

std::uint16_t MeshBuilder::appendVertex(const Vector4& position, const Vector4& normal, TexCoord uv) {
  // Tested before the push, so the last vertex accepted gets index 65535, the largest that 16 bits
  // hold.
  KX_CHECK(positions.size() < kMaxVertices, "more than 65536 vertices in a mesh builder");
  positions.push_back({position.x, position.y, position.z, 0.0f});
  normals.push_back({normal.x, normal.y, normal.z, 0.0f});
  uvs.push_back(uv);
  return static_cast<std::uint16_t>(positions.size() - 1);
}

std::uint16_t MeshBuilder::addVertex(const Vector4& position, const Vector4& normal, TexCoord uv) {
  // The scan covers the whole builder, so a vertex of an earlier shape can match too. Only
  // position decides: corners that need their own normal or uv go through appendVertex instead.
  for (std::size_t i = 0; i < positions.size(); ++i) {
    if (near(positions[i], position)) return static_cast<std::uint16_t>(i);
  }
  return appendVertex(position, normal, uv);
}

void MeshBuilder::addTriangle(std::uint16_t a, std::uint16_t b, std::uint16_t c) {
  indices.push_back(a);
  indices.push_back(b);
  indices.push_back(c);
}

void MeshBuilder::addQuad(const Vector4& corner, const Vector4& u, const Vector4& v) {
  const Vector4 normal = cross3(normalize3(v), normalize3(u));
  // Appending without the reuse test gives four consecutive indices, which k + 1 to k + 3 below
  // rely on.
  const std::uint16_t k = appendVertex(corner, normal, {0, 1});
  appendVertex(corner + v, normal, {0, 0});
  appendVertex(corner + v + u, normal, {1, 0});
  appendVertex(corner + u, normal, {1, 1});
  addTriangle(k, static_cast<std::uint16_t>(k + 1), static_cast<std::uint16_t>(k + 2));
  addTriangle(k, static_cast<std::uint16_t>(k + 2), static_cast<std::uint16_t>(k + 3));
}

void MeshBuilder::addBox(const Vector4& centre, const Vector4& size) {
  const Vector4 h = size * 0.5f;
  const Vector4 x{size.x, 0, 0, 0}, y{0, size.y, 0, 0}, z{0, 0, size.z, 0};
  const Vector4 low = centre - h, high = centre + h;
  const Vector4 none{};
  // The order of the edges sets the facing: cross(y, x) gives -z here, and the next two give -y
  // and -x. From the high corner, negated edges reach back over the box and give +y, +z and +x.
  addQuad(low, x, y);
  addQuad(low, z, x);
  addQuad(low, y, z);
  addQuad(high, none - x, none - z);
  addQuad(high, none - y, none - x);
  addQuad(high, none - z, none - y);
}

void MeshBuilder::addSphere(const Vector4& centre, float radius, int segments) {
  if (segments < 0) return;
  // A count of 0 would divide by zero in the steps below. An empty builder has room for at most
  // 255 segments: 256 * 256 = 65536 vertices.
  KX_CHECK(segments > 0, "sphere with 0 segments");
  const int n = segments;
  const float polarStep = kPi / static_cast<float>(n);
  const float azimuthStep = kTwoPi / static_cast<float>(n);
  for (int i = 0; i <= n; ++i) {
    const float theta = static_cast<float>(i) * polarStep;
    const float y = -radius * std::cos(theta);
    const float s = radius * std::sin(theta);
    // Column n repeats the position of column 0 with u = 1 instead of 0, so the last strip of
    // texture ends at its own edge.
    for (int j = 0; j <= n; ++j) {
      const float phi = static_cast<float>(j) * azimuthStep;
      const Vector4 offset{s * std::cos(phi), y, s * std::sin(phi), 0};
      const TexCoord uv{static_cast<float>(j) / static_cast<float>(n),
                        1.0f - static_cast<float>(i) / static_cast<float>(n)};
      const int d = appendVertex(centre + offset, normalize3(offset), uv);
      if (i >= 1 && j >= 1) {
        // With n = 4 a ring has 5 vertices: in an empty builder, i = 1 and j = 1 give d = 6, with
        // b = 1 and a = 0 on the ring below and c = 5 beside d.
        const auto b = static_cast<std::uint16_t>(d - (n + 1));
        const auto a = static_cast<std::uint16_t>(d - (n + 2));
        const auto c = static_cast<std::uint16_t>(d - 1);
        addTriangle(static_cast<std::uint16_t>(d), b, a);
        addTriangle(c, static_cast<std::uint16_t>(d), a);
      }
    }
  }
}

void MeshBuilder::addCylinder(const Vector4& centre, float radius, float height) {
  // The side normals are normalized rim offsets, which need a length above 0.
  KX_CHECK(radius > 0, "cylinder radius must be greater than 0");
  const Vector4 bottom = centre + Vector4{0, -height / 2, 0, 0};
  const Vector4 top = centre + Vector4{0, height / 2, 0, 0};
  // Segment k spans the rim offsets r0 and r1 and the u range u0 to u1.
  struct Segment {
    Vector4 r0, r1;
    float u0, u1;
  };
  const auto segment = [radius](int k) {
    const float a0 = static_cast<float>(k) * kCylinderStep, a1 = static_cast<float>(k + 1) * kCylinderStep;
    return Segment{{radius * std::cos(a0), 0, radius * std::sin(a0), 0},
                   {radius * std::cos(a1), 0, radius * std::sin(a1), 0},
                   static_cast<float>(k) * kCylinderUvStep,
                   static_cast<float>(k + 1) * kCylinderUvStep};
  };
  // Side first, through the reuse test, so neighbouring segments share their edge vertices.
  for (int k = 0; k < 12; ++k) {
    const Segment s = segment(k);
    const Vector4 q0 = normalize3(s.r0), q1 = normalize3(s.r1);
    const std::uint16_t w = addVertex(bottom + s.r0, q0, {s.u0, 0});
    const std::uint16_t x = addVertex(bottom + s.r1, q1, {s.u1, 0});
    const std::uint16_t y = addVertex(top + s.r0, q0, {s.u0, 1});
    const std::uint16_t z = addVertex(top + s.r1, q1, {s.u1, 1});
    addTriangle(w, y, z);
    addTriangle(w, z, x);
  }
  // The caps append their own vertices, three per segment, because the side's rim vertices carry
  // radial normals. Built before the side, they would be found by addVertex and lend it their
  // vertical normals.
  const Vector4 down{0, -1, 0, 0}, up{0, 1, 0, 0};
  for (int k = 0; k < 12; ++k) {
    const Segment s = segment(k);
    const std::uint16_t a = appendVertex(bottom + s.r0, down, {s.u0, 0});
    const std::uint16_t b = appendVertex(bottom + s.r1, down, {s.u0, 1});
    const std::uint16_t c = appendVertex(bottom, down, {s.u1, 0});
    addTriangle(a, b, c);
  }
  for (int k = 0; k < 12; ++k) {
    const Segment s = segment(k);
    const std::uint16_t a = appendVertex(top + s.r0, up, {s.u0, 0});
    const std::uint16_t b = appendVertex(top, up, {s.u1, 0});
    const std::uint16_t c = appendVertex(top + s.r1, up, {s.u0, 1});
    addTriangle(a, b, c);
  }
}

void MeshBuilder::upload(Geometry& geometry, GpuResourceFlags usage) const {
  KX_CHECK(!geometry.indexResource, "index slot already holds a resource");
  KX_CHECK(!indices.empty(), "immutable index buffer without indices");
  KX_CHECK(indices.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()),
           "too many indices for one buffer");
  GpuResourceDesc indexDesc;
  indexDesc.flags = kResourceUsageImmutable | kResourceIndexBuffer;
  indexDesc.bitsPerElement = 16;
  indexDesc.width = static_cast<std::int32_t>(indices.size());
  indexDesc.arraySize = 1;

  geometry.indexResource = std::make_unique<GpuResource>(geometry.adapter, indexDesc, indices.data(),
                                                         indices.size() * sizeof(std::uint16_t));

  // The loop reads normals and uvs by the position count, so code that edits the public arrays
  // must keep all three equally long.
  std::vector<MeshVertex> vertices(positions.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    vertices[i] = {{positions[i].x, positions[i].y, positions[i].z},
                   {normals[i].x, normals[i].y, normals[i].z},
                   {uvs[i].u, uvs[i].v}};
  }
  uploadMeshVertices(geometry, usage, vertices);
}

void MeshBuilder::clear() {
  // All four arrays are emptied together, since indices left behind would refer to vertices that
  // are gone.
  indices = {};
  uvs = {};
  normals = {};
  positions = {};
}
