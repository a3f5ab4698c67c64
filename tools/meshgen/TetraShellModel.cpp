#include <array>
#include <cmath>
#include <numbers>

#include "tools/meshgen/LayerAssembly.h"
#include "tools/meshgen/Models.h"

namespace meshgen {
namespace {

constexpr uint16_t weirdness = 0;
constexpr uint16_t outerShell = 1;
constexpr uint16_t dark = 2;

// The shells stand round the world origin once the scene scales the model by 20 and lifts it
// by 350.
const Vec3 shellCentre{0.0f, -17.5f, 0.0f};

// A regular tetrahedron of circumradius r whose faces are frames round a triangular window:
// outer and inner skin (thickness t) joined along the window edges.
Shape windowedTetrahedron(float r, float t, float window, float yaw, bool flipped) {
  std::array<Vec3, 4> corners = {Vec3{1, 1, 1}, Vec3{1, -1, -1}, Vec3{-1, 1, -1}, Vec3{-1, -1, 1}};
  float c = std::cos(yaw);
  float s = std::sin(yaw);
  for (Vec3& p : corners) {
    p = normalize(p) * r;
    if (flipped) p = {p.x, -p.y, -p.z};
    p = {c * p.x + s * p.z, p.y, -s * p.x + c * p.z};
  }
  float inset = 1.0f - t / (r / 3.0f);
  Shape shape;
  auto add = [&](Vec3 p) {
    shape.points.push_back(shellCentre + p);
    return static_cast<uint32_t>(shape.points.size() - 1);
  };
  auto quad = [&](uint32_t a, uint32_t b, uint32_t cc, uint32_t d) {
    shape.faces.push_back({{a, b, cc, d}});
  };
  std::array<uint32_t, 4> outer;
  std::array<uint32_t, 4> inner;
  for (size_t i = 0; i < 4; ++i) {
    outer[i] = add(corners[i]);
    inner[i] = add(corners[i] * inset);
  }
  for (size_t opposite = 0; opposite < 4; ++opposite) {
    std::array<size_t, 3> face;
    size_t n = 0;
    for (size_t i = 0; i < 4; ++i)
      if (i != opposite) face[n++] = i;
    Vec3 a = corners[face[0]];
    Vec3 b = corners[face[1]];
    Vec3 d = corners[face[2]];
    if (dot(cross(b - a, d - a), a + b + d) < 0.0f) std::swap(face[1], face[2]);
    Vec3 centroid = (a + b + d) * (1.0f / 3.0f);
    std::array<uint32_t, 3> windowOuter;
    std::array<uint32_t, 3> windowInner;
    for (size_t k = 0; k < 3; ++k) {
      Vec3 w = lerp(centroid, corners[face[k]], window);
      windowOuter[k] = add(w);
      windowInner[k] = add(w * inset);
    }
    for (size_t k = 0; k < 3; ++k) {
      size_t next = (k + 1) % 3;
      quad(outer[face[k]], outer[face[next]], windowOuter[next], windowOuter[k]);
      quad(windowInner[k], windowInner[next], inner[face[next]], inner[face[k]]);
      quad(windowOuter[k], windowOuter[next], windowInner[next], windowInner[k]);
    }
  }
  shape.orientOutward();
  shape.triangulate();
  return shape;
}

}  // namespace

// Three nested tetrahedral frames round the figure: glowing inner ("Weirdness"), an upturned
// middle one ("dark") and the largest ("outer"), each turned its own way.
lwo2::Object buildTetraShells() {
  constexpr float pi = std::numbers::pi_v<float>;
  Shape shells = windowedTetrahedron(4.2f, 0.12f, 0.62f, 0.0f, false);
  shells.setSurface(weirdness);
  Shape middle = windowedTetrahedron(5.6f, 0.14f, 0.6f, pi / 5, true);
  middle.setSurface(dark);
  Shape largest = windowedTetrahedron(7.5f, 0.16f, 0.64f, pi / 3, false);
  largest.setSurface(outerShell);
  shells.append(largest);
  shells.append(middle);

  lwo2::Object object;
  object.surfaces = {{"Weirdness", {0.77f, 0.13f, 0.15f}, 1.0f, 0.0f},
                     {"outer", {0.5f, 0.5f, 0.55f}, 1.0f, 0.0f},
                     {"dark", {0.08f, 0.08f, 0.1f}, 1.0f, 0.0f}};
  object.layers.push_back(makeLayer({0, "shells"}, shells));
  return object;
}

}  // namespace meshgen
