/*
 * Starts from the twelve corners and twenty triangles of an icosahedron and subdivides unit
 * directions; radius, centre and displacement come in after the last split. Every level replaces a
 * triangle by four, and corner indices stay shared, so the mesh remains closed and orientOutward
 * can judge its winding. Two levels give 162 points and 320 triangles.
 */
#include "tools/meshgen/Icosphere.h"

#include <cmath>
#include <map>
#include <utility>

namespace meshgen {

Shape icosphere(Vec3 centre, float radius, int subdivisions,
                const std::function<float(Vec3)>& displacement) {
  const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
  std::vector<Vec3> directions = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0},
                                  {0, -1, t}, {0, 1, t}, {0, -1, -t}, {0, 1, -t},
                                  {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  for (Vec3& d : directions) d = normalize(d);
  std::vector<std::vector<uint32_t>> triangles = {
      {0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
      {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
      {3, 8, 9},  {4, 9, 5},  {2, 4, 11},  {6, 2, 10}, {8, 6, 7},   {9, 8, 1}};
  for (int level = 0; level < subdivisions; ++level) {
    // Keyed by the sorted corner pair, so the two triangles on an edge, which walk it in opposite
    // directions, get one shared midpoint; separate copies would open the mesh.
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> midpoints;
    auto midpoint = [&](uint32_t a, uint32_t b) {
      auto key = std::minmax(a, b);
      auto found = midpoints.find(key);
      if (found != midpoints.end()) return found->second;
      uint32_t index = static_cast<uint32_t>(directions.size());
      directions.push_back(normalize(directions[a] + directions[b]));
      midpoints.emplace(key, index);
      return index;
    };
    std::vector<std::vector<uint32_t>> finer;
    for (const auto& tri : triangles) {
      uint32_t ab = midpoint(tri[0], tri[1]);
      uint32_t bc = midpoint(tri[1], tri[2]);
      uint32_t ca = midpoint(tri[2], tri[0]);
      finer.push_back({tri[0], ab, ca});
      finer.push_back({tri[1], bc, ab});
      finer.push_back({tri[2], ca, bc});
      finer.push_back({ab, bc, ca});
    }
    triangles = std::move(finer);
  }
  Shape shape;
  for (Vec3 d : directions) {
    // A displacement of 0.05 turns radius 0.42 into 0.441; an empty function leaves the radius
    // alone.
    float scale = displacement ? 1.0f + displacement(d) : 1.0f;
    shape.points.push_back(centre + d * (radius * scale));
  }
  for (auto& tri : triangles) {
    Face face;
    face.corners = std::move(tri);
    face.smooth = true;
    shape.faces.push_back(std::move(face));
  }
  shape.orientOutward();
  return shape;
}

}  // namespace meshgen
