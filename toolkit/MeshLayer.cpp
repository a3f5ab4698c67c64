/*
 * Lays out polygons over one shared corner array and derives their normals. Each polygon points at
 * its own run of corners, so growPolygons resets those pointers when the array may have moved.
 * buildPointPolygonLists and computeFaceNormals must run before computeCornerNormals, which reads
 * both results, and applyNormalMaps comes last because it overwrites corner normals. Point and
 * polygon indices are used unchecked here; the LWO2 chunk readers reject bad ones while loading.
 */
#include "toolkit/MeshLayer.h"

#include "toolkit/Mesh.h"

#include <cmath>

namespace {

void copy3(float* to, const float* from) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

void add3(float* to, const float* value) {
  to[0] += value[0];
  to[1] += value[1];
  to[2] += value[2];
}

float dot3(const float* a, const float* b) {
  return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

}  // namespace

void MeshLayer::growPolygons(std::size_t polygonCount, std::size_t cornerCount) {
  polygons.resize(polygons.size() + polygonCount);
  corners.resize(corners.size() + cornerCount);
  // Runs follow each other in polygon order, so summing corner counts finds each start: counts 3
  // and 4 start at 0 and 3. readLwoPolygons sets the new polygons' pointers once it knows their
  // counts.
  std::size_t first = 0;
  for (MeshPolygon& polygon : polygons) {
    polygon.corners = corners.data() + first;
    first += static_cast<std::size_t>(polygon.cornerCount);
  }
}

void MeshLayer::buildPointPolygonLists() {
  // Counting first lets each list be reserved at its final size. A polygon that uses a point twice
  // is listed twice.
  std::vector<std::int32_t> uses(points.size(), 0);
  for (const MeshCorner& corner : corners) ++uses[static_cast<std::size_t>(corner.point)];
  for (std::size_t i = 0; i < points.size(); ++i) {
    points[i].polygons.clear();
    points[i].polygons.reserve(static_cast<std::size_t>(uses[i]));
  }
  for (std::size_t i = 0; i < polygons.size(); ++i) {
    const MeshPolygon& polygon = polygons[i];
    for (std::int32_t c = 0; c < polygon.cornerCount; ++c) {
      points[static_cast<std::size_t>(polygon.corners[c].point)].polygons.push_back(
          static_cast<std::int32_t>(i));
    }
  }
}

void MeshLayer::computeFaceNormals() {
  for (MeshPolygon& polygon : polygons) {
    polygon.normal[0] = polygon.normal[1] = polygon.normal[2] = 0;
    if (polygon.cornerCount <= 2) continue;
    // Only the first, second and last corners decide the normal. For (0,0,0), (0,1,0) and (1,0,0)
    // in that order it is (0,0,-1).
    const MeshPoint& p0 = points[static_cast<std::size_t>(polygon.corners[0].point)];
    const MeshPoint& p1 = points[static_cast<std::size_t>(polygon.corners[1].point)];
    const MeshPoint& pl = points[static_cast<std::size_t>(polygon.corners[polygon.cornerCount - 1].point)];
    const float a[3] = {p1.x - p0.x, p1.y - p0.y, p1.z - p0.z};
    const float b[3] = {pl.x - p0.x, pl.y - p0.y, pl.z - p0.z};
    const float n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                        a[0] * b[1] - a[1] * b[0]};
    const float lengthSquared = dot3(n, n);
    // A zero-area or non-finite polygon keeps the zero normal instead of spreading NaN.
    if (!(lengthSquared > 0) || !std::isfinite(lengthSquared)) continue;
    const float scale = 1.0f / std::sqrt(lengthSquared);
    polygon.normal[0] = n[0] * scale;
    polygon.normal[1] = n[1] * scale;
    polygon.normal[2] = n[2] * scale;
  }
}

void MeshLayer::computeCornerNormals() {
  for (std::size_t i = 0; i < polygons.size(); ++i) {
    MeshPolygon& polygon = polygons[i];
    // A polygon without a surface is not smoothed.
    const float angle = polygon.surface ? polygon.surface->smoothingAngle : 0.0f;
    for (std::int32_t c = 0; c < polygon.cornerCount; ++c) {
      MeshCorner& corner = polygon.corners[c];
      copy3(corner.normal, polygon.normal);
      if (!(angle > 0)) continue;
      float sum[3];
      copy3(sum, polygon.normal);
      // Each neighbour is tested against the running sum, so list order matters. With angle 1.0
      // and a first neighbour tilted by 0.5, d is about 0.88, its arccos 0.5, and the normal is
      // added.
      for (std::int32_t k : points[static_cast<std::size_t>(corner.point)].polygons) {
        // The polygon's own normal already started the sum.
        if (static_cast<std::size_t>(k) == i) continue;
        const MeshPolygon& other = polygons[static_cast<std::size_t>(k)];
        if (other.smoothingGroup != polygon.smoothingGroup) continue;
        const float d = dot3(other.normal, sum);
        // A sum outside [-1, 1] has no arccos and is added; NaN is not "outside".
        if (d < -1.0f || d > 1.0f || std::acos(d) <= angle) add3(sum, other.normal);
      }
      copy3(corner.normal, sum);
    }
  }
}

void MeshLayer::applyNormalMaps() {
  for (const std::vector<MeshNormalRecord>& map : normalMaps) {
    for (const MeshNormalRecord& record : map) {
      MeshPolygon& polygon = polygons[static_cast<std::size_t>(record.polygon)];
      for (std::int32_t c = 0; c < polygon.cornerCount; ++c) {
        // Only the first matching corner changes, a record without one has no effect, and later
        // maps override earlier ones.
        if (polygon.corners[c].point == record.point) {
          copy3(polygon.corners[c].normal, record.normal);
          break;
        }
      }
    }
  }
}
