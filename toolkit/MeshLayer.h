#pragma once
// One layer of a model: points, polygons with their corners, and the per-vertex normal maps,
// together with the passes that derive face and corner normals from them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MeshSurface;

struct MeshPoint {
  float x = 0, y = 0, z = 0;
  // Indices of the polygons using this point, one entry per use, in polygon order.
  std::vector<std::int32_t> polygons;
};

struct MeshCorner {
  std::int32_t point = 0;
  float normal[3] = {};
};

struct MeshPolygon {
  // Index of the surface tag in the mesh's tag list while reading; resolved into surface.
  std::uint32_t tag = 0;
  const MeshSurface* surface = nullptr;
  std::int32_t smoothingGroup = 0;
  std::int32_t part = 0;
  std::uint32_t type = 0;
  std::uint32_t flags = 0;
  float normal[3] = {};
  std::int32_t cornerCount = 0;
  // Into the layer's corner array; re-pointed whenever that array grows.
  MeshCorner* corners = nullptr;
};

struct MeshNormalRecord {
  std::int32_t point = 0;
  std::int32_t polygon = 0;
  float normal[3] = {};
};

class MeshLayer {
public:
  static constexpr std::uint16_t kNoParent = 0xFFFF;

  MeshLayer() = default;
  MeshLayer(const MeshLayer&) = delete;
  MeshLayer& operator=(const MeshLayer&) = delete;

  // Appends zeroed polygons and corners and re-points every polygon into the corner array, each
  // polygon's corners following the previous polygon's.
  void growPolygons(std::size_t polygonCount, std::size_t cornerCount);

  void buildPointPolygonLists();
  void computeFaceNormals();
  // Needs resolved surfaces and the point-polygon lists.
  void computeCornerNormals();
  void applyNormalMaps();

  std::uint16_t number = 0;
  std::uint16_t flags = 0;
  float pivot[3] = {};
  std::string name;
  std::uint16_t parent = 0;
  float boundingBox[6] = {};
  std::vector<MeshPoint> points;
  std::vector<MeshPolygon> polygons;
  std::vector<MeshCorner> corners;
  std::vector<std::vector<MeshNormalRecord>> normalMaps;
};
