#pragma once
// A batch of loose points with a program and geometry of its own. The scene keeps one and
// empties it every frame; nothing fills or draws it.

#include "engine/Geometry.h"
#include "engine/Shader.h"
#include "production/metaballs/Point3.h"

#include <memory>
#include <vector>

struct PointBatch {
  std::unique_ptr<Shader> shader;
  std::unique_ptr<Geometry> geometry;
  std::vector<Point3> points;
};
