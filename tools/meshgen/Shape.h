#pragma once
// A closed piece of a model: points and polygons, before it is merged into an LWO2 layer.

#include <cstdint>
#include <vector>

#include "tools/toolsupport/Vec3.h"

namespace meshgen {

using datagen::Vec3;
using datagen::normalize;
using datagen::cross;
using datagen::dot;
using datagen::length;
using datagen::lerp;

struct Face {
  std::vector<uint32_t> corners;  // clockwise seen from outside once oriented
  uint16_t surface = 0;
  uint16_t smoothingGroup = 0;
  bool smooth = false;  // side faces that get exported vertex normals
};

struct Shape {
  std::vector<Vec3> points;
  std::vector<Face> faces;

  void append(const Shape& other);
  void setSurface(uint16_t surface);
  // Signed enclosed volume under the outward rule normal = (P1 - P0) x (Plast - P0);
  // positive when the faces are wound clockwise seen from outside.
  double orientedVolume() const;
  // Reverses every face when the shape is wound inside out.
  void orientOutward();
  // Splits every quad into the triangles (0, 1, 2) and (0, 2, 3).
  void triangulate();
};

// Face normal by the reader's rule: normalize((P1 - P0) x (Plast - P0)).
Vec3 faceNormal(const Shape& shape, const Face& face);

}  // namespace meshgen
