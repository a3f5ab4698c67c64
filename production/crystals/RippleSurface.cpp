/*
 * Evaluates the ripple height formula over a square grid and joins neighbouring points into
 * triangles.
 */
#include "production/crystals/RippleSurface.h"

#include "engine/Vector4.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kRippleWavelength = 10.0f;
constexpr float kBumpHeight = 0.25f;
// The half step of the height differences and the up component of the normals built from them.
constexpr float kNormalStep = 0.001f;
constexpr float kNormalUp = 0.005f;

// Divides by the point count, not by the number of gaps: index 0 gives -5 and index 99 gives 4.9.
float gridCoordinate(int index) {
  return static_cast<float>(index) / static_cast<float>(kRippleGridSize) * kPatchSize - kPatchHalf;
}

}  // namespace

// The centre is a crest at 1, and the ripple part reaches -1 at radius 5.
float rippleHeight(float x, float z) {
  return std::cos(kTwoPi * std::sqrt(x * x + z * z) / kRippleWavelength) + kBumpHeight * std::sin(x) * std::cos(z);
}

std::vector<MeshVertex> rippleVertices() {
  std::vector<MeshVertex> vertices;
  vertices.reserve(kRippleVertexCount);
  for (int i = 0; i < kRippleGridSize; ++i) {
    const float z = gridCoordinate(i);
    for (int j = 0; j < kRippleGridSize; ++j) {
      const float x = gridCoordinate(j);
      // The formula holds beyond the patch too, so border points need no special case.
      const float dx = rippleHeight(x + kNormalStep, z) - rippleHeight(x - kNormalStep, z);
      const float dz = rippleHeight(x, z + kNormalStep) - rippleHeight(x, z - kNormalStep);
      const Vector4 normal = normalize3({dx, kNormalUp, dz, 0.0f});
      vertices.push_back({{x, rippleHeight(x, z), z}, {normal.x, normal.y, normal.z}, {0.0f, 0.0f}});
    }
  }
  return vertices;
}

std::vector<std::uint32_t> rippleIndices() {
  constexpr std::uint32_t row = kRippleGridSize;
  std::vector<std::uint32_t> indices;
  indices.reserve(kRippleIndexCount);
  // Stops one short in both directions: the last cell has a = 9898, and its far corner a + 101 =
  // 9999 is the last vertex.
  for (std::uint32_t i = 0; i + 1 < row; ++i) {
    for (std::uint32_t j = 0; j + 1 < row; ++j) {
      const std::uint32_t a = i * row + j;
      indices.insert(indices.end(), {a + row, a + 1, a, a + row, a + row + 1, a + 1});
    }
  }
  return indices;
}
