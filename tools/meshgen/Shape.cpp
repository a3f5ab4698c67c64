/*
 * Edits and measures indexed polygon meshes: merging, surface assignment, winding and splitting
 * quads. The winding functions expect a closed shape whose faces agree with one another, because
 * orientOutward reverses all the faces or none.
 */
#include "tools/meshgen/Shape.h"

#include <algorithm>

namespace meshgen {

void Shape::append(const Shape& other) {
  uint32_t base = static_cast<uint32_t>(points.size());
  points.insert(points.end(), other.points.begin(), other.points.end());
  for (Face face : other.faces) {
    // Indices are moved past the points already here: with 10 points, corner 2 becomes 12.
    for (uint32_t& corner : face.corners) corner += base;
    faces.push_back(std::move(face));
  }
}

void Shape::setSurface(uint16_t surface) {
  for (Face& face : faces) face.surface = surface;
}

double Shape::orientedVolume() const {
  double volume = 0.0;
  for (const Face& face : faces) {
    Vec3 p0 = points[face.corners[0]];
    for (size_t i = 1; i + 1 < face.corners.size(); ++i) {
      Vec3 p1 = points[face.corners[i]];
      Vec3 p2 = points[face.corners[i + 1]];
      // Six times the signed volume of the tetrahedron from the origin to this triangle; over a
      // closed shape the parts outside cancel.
      volume += dot(p0, cross(p1 - p0, p2 - p0));
    }
  }
  return volume / 6.0;
}

void Shape::orientOutward() {
  if (orientedVolume() >= 0.0) return;
  for (Face& face : faces) std::reverse(face.corners.begin(), face.corners.end());
}

void Shape::triangulate() {
  std::vector<Face> split;
  split.reserve(faces.size() * 2);
  for (const Face& face : faces) {
    if (face.corners.size() != 4) {
      split.push_back(face);
      continue;
    }
    // Both halves copy the surface, smoothing group and smooth flag of the quad.
    Face first = face;
    first.corners = {face.corners[0], face.corners[1], face.corners[2]};
    Face second = face;
    second.corners = {face.corners[0], face.corners[2], face.corners[3]};
    split.push_back(std::move(first));
    split.push_back(std::move(second));
  }
  faces = std::move(split);
}

Vec3 faceNormal(const Shape& shape, const Face& face) {
  Vec3 p0 = shape.points[face.corners[0]];
  Vec3 p1 = shape.points[face.corners[1]];
  Vec3 last = shape.points[face.corners.back()];
  return normalize(cross(p1 - p0, last - p0));
}

}  // namespace meshgen
