/*
 * Flattens the polygons of a layer into one run of vertices and hands it to uploadMeshVertices.
 * Points shared between polygons are repeated for each corner, because the normal belongs to the
 * corner and not to the point. Corner normals are copied as they stand, so they must have been
 * computed before.
 */
#include "toolkit/MeshLayerUpload.h"

#include "engine/Log.h"
#include "toolkit/Mesh.h"

#include <cstdint>
#include <cstdio>
#include <limits>

std::vector<MeshVertex> layerVertices(const MeshLayer& layer, const MeshSurface* surface) {
  std::vector<MeshVertex> vertices;
  for (const MeshPolygon& polygon : layer.polygons) {
    if (surface && polygon.surface != surface) continue;
    for (std::int32_t c = 0; c < polygon.cornerCount; ++c) {
      const MeshCorner& corner = polygon.corners[c];
      const MeshPoint& point = layer.points[static_cast<std::size_t>(corner.point)];
      vertices.push_back({{point.x, point.y, point.z}, {corner.normal[0], corner.normal[1], corner.normal[2]}, {0, 0}});
    }
  }
  return vertices;
}

void buildLayerVertexBuffer(Geometry& geometry, const MeshLayer& layer, const MeshSurface* surface) {
  const std::vector<MeshVertex> vertices = layerVertices(layer, surface);
  // The size is tested here as well as in uploadMeshVertices so that the message can name the
  // layer and surface. At 32 bytes a vertex the limit is 4294967295 / 32 = 134217727 vertices.
  const bool tooLarge = vertices.size() > std::numeric_limits<std::uint32_t>::max() / sizeof(MeshVertex);
  if (vertices.empty() || tooLarge) {
    char message[512];
    std::snprintf(message, sizeof message, "Model layer %u <%s> has %s of surface <%s>", layer.number,
                  layer.name.c_str(), tooLarge ? "too many corners" : "no polygons",
                  surface ? surface->name.c_str() : "(any)");
    kestrix::fatalError(message);
  }
  uploadMeshVertices(geometry, kResourceUsageImmutable, vertices);
}
