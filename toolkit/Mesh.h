#pragma once
// A model read from an LWO2 file: its layers, the file's tag strings and its surfaces.

#include "toolkit/MeshLayer.h"

#include <memory>
#include <string>
#include <vector>

struct MeshSurface {
  std::string name;
  std::string source;
  // Radians; 0 or less means no smoothing.
  float smoothingAngle = 0;
};

class Mesh {
public:
  // Gives each polygon of the layer the first surface named by its tag. Returns the number of
  // polygons left without a surface (tag outside the tag list, or naming no surface).
  std::size_t resolveSurfaces(MeshLayer& layer) const;

  // The first surface of that name, or null (also for a null name).
  const MeshSurface* findSurface(const char* name) const;

  std::vector<std::unique_ptr<MeshLayer>> layers;
  std::vector<std::string> tags;
  std::vector<MeshSurface> surfaces;
};
