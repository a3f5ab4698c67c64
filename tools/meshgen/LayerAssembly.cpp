/*
 * Copies a shape's points and faces into a layer in their original order, then, when a normal map
 * is named, adds a normal for every corner of the smooth faces.
 */
#include "tools/meshgen/LayerAssembly.h"

namespace meshgen {

lwo2::Layer makeLayer(const LayerSettings& settings, const Shape& shape) {
  lwo2::Layer layer;
  layer.number = settings.number;
  layer.name = settings.name;
  layer.parent = settings.parent;
  layer.points = shape.points;
  layer.writeSmoothingGroups = settings.smoothingGroups;
  for (const Face& face : shape.faces)
    layer.polygons.push_back({face.corners, face.surface, face.smoothingGroup});
  if (settings.normalMapName.empty()) return layer;

  // Area-weighted normals over the smooth faces around each point.
  std::vector<Vec3> normals(shape.points.size());
  for (const Face& face : shape.faces) {
    // Loft caps share their rim points with the sides; counting them would tilt the side normals.
    if (!face.smooth) continue;
    Vec3 p0 = shape.points[face.corners[0]];
    Vec3 areaNormal;
    // A cross product is twice its triangle's area in length, so larger faces weigh more without a
    // separate factor.
    for (size_t i = 1; i + 1 < face.corners.size(); ++i)
      areaNormal += cross(shape.points[face.corners[i]] - p0, shape.points[face.corners[i + 1]] - p0);
    for (uint32_t corner : face.corners) normals[corner] += areaNormal;
  }
  layer.normalMapName = settings.normalMapName;
  // i also counts the skipped faces, because it must match the index in layer.polygons.
  for (size_t i = 0; i < shape.faces.size(); ++i) {
    if (!shape.faces[i].smooth) continue;
    for (uint32_t corner : shape.faces[i].corners)
      layer.normalRecords.push_back({corner, static_cast<uint32_t>(i), normalize(normals[corner])});
  }
  return layer;
}

}  // namespace meshgen
