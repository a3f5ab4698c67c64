/*
 * Links polygons to surfaces through their tag strings. The stored pointers aim into the surfaces
 * vector, so adding a surface afterwards can leave them dangling; resolve last.
 */
#include "toolkit/Mesh.h"

std::size_t Mesh::resolveSurfaces(MeshLayer& layer) const {
  std::size_t unresolved = 0;
  for (MeshPolygon& polygon : layer.polygons) {
    polygon.surface = nullptr;
    if (polygon.tag < tags.size()) polygon.surface = findSurface(tags[polygon.tag].c_str());
    if (!polygon.surface) ++unresolved;
  }
  return unresolved;
}

const MeshSurface* Mesh::findSurface(const char* name) const {
  if (!name) return nullptr;
  for (const MeshSurface& surface : surfaces) {
    if (surface.name == name) return &surface;
  }
  return nullptr;
}
