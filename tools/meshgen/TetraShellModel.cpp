#include <array>
#include <cmath>
#include <map>
#include <numbers>
#include <tuple>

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

// How a frame divides each face: solid corner plates reaching the share `corner` of every edge
// from each vertex, joined by struts the share `strut` of the face's height wide; the rest is a
// six-sided window. The middle of every edge, where a level line of sight through the centre
// crosses it, is strut only.
struct FramePattern {
  float corner = 0.35f;
  float strut = 0.02f;
};

// A regular tetrahedron of circumradius r, standing on an edge (the vertical through its centre
// meets the middles of two opposite edges) and turned by yaw about it, whose faces are frames
// of the pattern round their windows: outer and inner skin (thickness t) joined along the
// window edges.
Shape framedTetrahedron(float r, float t, float yaw, FramePattern pattern) {
  std::array<Vec3, 4> corners = {Vec3{1, 1, 1}, Vec3{1, -1, -1}, Vec3{-1, 1, -1}, Vec3{-1, -1, 1}};
  const float c = std::cos(yaw);
  const float s = std::sin(yaw);
  for (Vec3& p : corners) {
    p = normalize(p) * r;
    p = {c * p.x + s * p.z, p.y, -s * p.x + c * p.z};
  }
  const float inset = 1.0f - t / (r / 3.0f);
  Shape shape;
  auto add = [&](Vec3 p) {
    shape.points.push_back(shellCentre + p);
    return static_cast<uint32_t>(shape.points.size() - 1);
  };
  auto polygon = [&](std::initializer_list<uint32_t> indices) { shape.faces.push_back({indices}); };
  const float cut = 1.0f - pattern.corner;
  // The vertices (from = to) and the ends of the corner plates lie on the tetrahedron's edges,
  // shared by the faces that meet there: one point each, per skin.
  std::map<std::tuple<bool, size_t, size_t>, uint32_t> edgePoints;
  auto edgePoint = [&](bool outside, size_t from, size_t to) {
    const auto [entry, added] = edgePoints.try_emplace({outside, from, to}, 0u);
    if (added) {
      const Vec3 p = lerp(corners[from], corners[to], pattern.corner);
      entry->second = add(outside ? p : p * inset);
    }
    return entry->second;
  };
  for (size_t opposite = 0; opposite < 4; ++opposite) {
    std::array<size_t, 3> face;
    size_t n = 0;
    for (size_t i = 0; i < 4; ++i)
      if (i != opposite) face[n++] = i;
    if (dot(cross(corners[face[1]] - corners[face[0]], corners[face[2]] - corners[face[0]]),
            corners[face[0]] + corners[face[1]] + corners[face[2]]) < 0.0f)
      std::swap(face[1], face[2]);
    // Per vertex k (next and previous in the face's order): the edge points where its plate
    // ends, and the window corners on the plate's cut, each the strut's width off an edge.
    struct Skin {
      std::array<uint32_t, 3> vertex, towardNext, towardPrevious, windowNext, windowPrevious;
    };
    auto skin = [&](bool outside) {
      const float scale = outside ? 1.0f : inset;
      Skin points;
      for (size_t k = 0; k < 3; ++k) {
        const size_t next = face[(k + 1) % 3];
        const size_t previous = face[(k + 2) % 3];
        const Vec3 p = corners[face[k]] * scale;
        const Vec3 nextCorner = corners[next] * scale;
        const Vec3 previousCorner = corners[previous] * scale;
        points.vertex[k] = edgePoint(outside, face[k], face[k]);
        points.towardNext[k] = edgePoint(outside, face[k], next);
        points.towardPrevious[k] = edgePoint(outside, face[k], previous);
        points.windowNext[k] =
            add(p * cut + nextCorner * (pattern.corner - pattern.strut) + previousCorner * pattern.strut);
        points.windowPrevious[k] =
            add(p * cut + nextCorner * pattern.strut + previousCorner * (pattern.corner - pattern.strut));
      }
      return points;
    };
    const Skin outer = skin(true);
    const Skin inner = skin(false);
    for (size_t k = 0; k < 3; ++k) {
      const size_t next = (k + 1) % 3;
      for (const Skin* side : {&outer, &inner}) {
        const Skin& p = *side;
        const bool outside = side == &outer;
        // The corner plate as a fan from its vertex, then the strut to the next vertex's plate.
        const std::array<std::array<uint32_t, 3>, 3> plate = {{{p.vertex[k], p.towardNext[k], p.windowNext[k]},
                                                                {p.vertex[k], p.windowNext[k], p.windowPrevious[k]},
                                                                {p.vertex[k], p.windowPrevious[k], p.towardPrevious[k]}}};
        for (const auto& triangle : plate) {
          if (outside)
            polygon({triangle[0], triangle[1], triangle[2]});
          else
            polygon({triangle[2], triangle[1], triangle[0]});
        }
        if (outside)
          polygon({p.towardNext[k], p.towardPrevious[next], p.windowPrevious[next], p.windowNext[k]});
        else
          polygon({p.windowNext[k], p.windowPrevious[next], p.towardPrevious[next], p.towardNext[k]});
      }
      // The window's sides: along the strut, then along the next plate's cut.
      polygon({outer.windowNext[k], outer.windowPrevious[next], inner.windowPrevious[next], inner.windowNext[k]});
      polygon({outer.windowPrevious[next], outer.windowNext[next], inner.windowNext[next], inner.windowPrevious[next]});
    }
  }
  shape.orientOutward();
  shape.triangulate();
  return shape;
}

}  // namespace

// Three nested tetrahedral frames round the figure: glowing inner ("Weirdness"), a middle one
// ("dark") a quarter turn from it and the largest ("outer"). All three cross the line of sight
// to the figure from a level camera at the same turn of the scene's spin, so that the closing
// pull-back sees the figure between their struts but for one moment.
lwo2::Object buildTetraShells() {
  constexpr float pi = std::numbers::pi_v<float>;
  Shape shells = framedTetrahedron(4.2f, 0.12f, 0.0f, {});
  shells.setSurface(weirdness);
  Shape middle = framedTetrahedron(5.6f, 0.14f, pi / 2, {});
  middle.setSurface(dark);
  Shape largest = framedTetrahedron(7.5f, 0.16f, 0.0f, {});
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
