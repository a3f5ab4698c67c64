#pragma once
// In-memory description of a LightWave object as the generators build it: surfaces (their names
// are the tag strings, in order) and layers of points and polygons.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/toolsupport/Vec3.h"

namespace lwo2 {

using datagen::Vec3;

struct Polygon {
  std::vector<uint32_t> corners;  // point indices into the layer, clockwise seen from the front
  uint16_t surface = 0;           // index into Object::surfaces
  uint16_t smoothingGroup = 0;
};

// One per-polygon vertex normal ("VMAD" "NORM").
struct NormalRecord {
  uint32_t point = 0;
  uint32_t polygon = 0;
  Vec3 normal;
};

struct UvRecord {
  uint32_t point = 0;
  float u = 0.0f;
  float v = 0.0f;
};

struct Layer {
  uint16_t number = 0;
  uint16_t flags = 0;
  Vec3 pivot;
  std::string name;
  std::optional<uint16_t> parent;
  std::vector<Vec3> points;
  std::vector<Polygon> polygons;
  bool writeSmoothingGroups = false;  // adds a "PTAG" "SMGP" chunk
  std::string normalMapName;          // non-empty: writes normalRecords as "VMAD" "NORM"
  std::vector<NormalRecord> normalRecords;
  std::string uvMapName;              // non-empty: writes uvRecords as "VMAP" "TXUV"
  std::vector<UvRecord> uvRecords;
};

struct Surface {
  std::string name;
  Vec3 color{0.6f, 0.6f, 0.6f};
  float diffuse = 1.0f;
  float smoothingAngle = 0.0f;  // radians; 0 writes no "SMAN" (flat shading)
};

struct Object {
  std::string description;  // non-empty: a "DESC" chunk
  std::vector<Surface> surfaces;
  std::vector<Layer> layers;
  // Indices from this value on are written in the 4-byte VX form (canonical: 0xFF00).
  uint32_t longIndexFrom = 0xFF00;
};

}  // namespace lwo2
