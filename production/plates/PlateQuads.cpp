/*
 * Turns a model layer of quads into a plain triangle list in which no vertex is shared, so each
 * plate can move on its own.
 */
#include "production/plates/PlateQuads.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "toolkit/MeshCache.h"
#include "toolkit/MeshLayer.h"

#include <string>

namespace {

constexpr std::int32_t kQuadCorners = 4;
// Both triangles start at corner 0 and share the diagonal from 0 to 2.
constexpr std::int32_t kTriangleCorners[] = {0, 1, 2, 0, 2, 3};
constexpr int kPlateValues = 1000;
constexpr float kPlateValueScale = 100000.0f;

[[noreturn]] void notAQuad(const char* modelFile, std::size_t polygonIndex, std::int32_t cornerCount) {
  const std::string message = "Model <" + std::string(meshesDir) + modelFile + ">: polygon " +
                              std::to_string(polygonIndex) + " has " + std::to_string(cornerCount) +
                              " corners; plates are quads of 4";
  kestrix::fatalError(message.c_str());
}

}  // namespace

std::vector<MeshVertex> plateQuadVertices(const MeshLayer& layer, const char* modelFile) {
  std::vector<MeshVertex> vertices;
  vertices.reserve(layer.polygons.size() * std::size(kTriangleCorners));
  for (std::size_t index = 0; index < layer.polygons.size(); ++index) {
    const MeshPolygon& polygon = layer.polygons[index];
    // The triangle corners index up to 3, so the count is checked before any corner is read.
    if (polygon.cornerCount != kQuadCorners) notAQuad(modelFile, index, polygon.cornerCount);
    // Drawn once per quad, outside the corner loop: all six vertices get the same value and the
    // plate stays in one piece. A draw of 12345 leaves 345 and gives 0.00345; the largest value is
    // 0.00999.
    const float v = static_cast<float>(randomDraw() % kPlateValues) / kPlateValueScale;
    for (std::int32_t corner : kTriangleCorners) {
      const MeshPoint& point = layer.points[static_cast<std::size_t>(polygon.corners[corner].point)];
      vertices.push_back({{point.x, point.y, point.z},
                          {polygon.normal[0], polygon.normal[1], polygon.normal[2]},
                          {v, 0.0f}});
    }
  }
  return vertices;
}
