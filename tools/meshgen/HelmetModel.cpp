#include <cmath>
#include <numbers>

#include "tools/meshgen/LayerAssembly.h"
#include "tools/meshgen/Loft.h"
#include "tools/meshgen/Models.h"

namespace meshgen {
namespace {

constexpr uint16_t kask = 0;
constexpr uint16_t postac = 1;
constexpr uint16_t skafander = 2;
constexpr uint16_t szyba = 3;

constexpr float pi = std::numbers::pi_v<float>;
const Vec3 helmetCentre{0.0f, 1.4f, 0.0f};
constexpr int roundSegments = 28;

// A ring of the sphere of radius rho around helmetCentre at polar angle alpha from the -z axis
// (the face side); alpha 0 or pi gives a pole.
Ring sphereRing(float rho, float alpha) {
  Vec3 centre = helmetCentre + Vec3{0.0f, 0.0f, -rho * std::cos(alpha)};
  float radius = rho * std::sin(alpha);
  if (radius < 1e-4f) return {centre};
  return ellipseRing(centre, {1, 0, 0}, {0, 1, 0}, radius, roundSegments);
}

// Arc of sphere rings from alpha0 to alpha1 inclusive.
void addArc(std::vector<Ring>& rings, float rho, float alpha0, float alpha1, int steps) {
  for (int i = 0; i <= steps; ++i)
    rings.push_back(sphereRing(rho, alpha0 + (alpha1 - alpha0) * static_cast<float>(i) / steps));
}

// Fishbowl shell with its opening towards -z.
Shape helmetShell() {
  const float opening = 0.72f;  // half-angle of the face opening
  std::vector<Ring> rings;
  addArc(rings, 1.45f, pi, opening, 12);
  addArc(rings, 1.6f, opening, pi, 12);
  LoftOptions options;
  options.sideGroup = 1;
  return loft(rings, options);
}

// Curved lens over the opening, slightly wider than it.
Shape visor() {
  const float rim = 0.78f;
  std::vector<Ring> rings;
  addArc(rings, 1.56f, 0.0f, rim, 10);
  addArc(rings, 1.5f, rim, 0.0f, 10);
  return loft(rings);
}

Shape head() {
  Shape shape = loft(latheRings({{0.0f, -1.6f},
                                 {0.4f, -1.55f},
                                 {0.4f, -0.9f},
                                 {0.55f, -0.72f},
                                 {0.82f, -0.38f},
                                 {0.93f, 0.02f},
                                 {0.9f, 0.4f},
                                 {0.72f, 0.75f},
                                 {0.42f, 1.0f},
                                 {0.0f, 1.1f}},
                                20, 1.0f, 1.05f, {0.0f, 1.3f, 0.05f}));
  // Nose: a small pyramid pointing out of the face.
  Ring base = ellipseRing({0.0f, 1.3f, -0.8f}, {1, 0, 0}, {0, 1, 0}, 0.14f, 4, 1.0f, 1.4f, pi / 4);
  shape.append(loft({base, {{0.0f, 1.24f, -1.12f}}}));
  return shape;
}

Shape suit() {
  Shape shape = loft(latheRings({{1.45f, -2.6f},
                                 {1.6f, -1.8f},
                                 {1.85f, -0.9f},
                                 {2.0f, -0.45f},
                                 {1.85f, -0.1f},
                                 {1.35f, 0.15f},
                                 {0.85f, 0.3f},
                                 {0.7f, 0.45f},
                                 {0.7f, 0.6f}},
                                24, 1.0f, 0.62f));
  // Neck ring where the helmet meets the suit.
  std::vector<Ring> torus;
  for (int k = 0; k < 24; ++k) {
    float angle = 2.0f * pi * static_cast<float>(k) / 24;
    Vec3 radial{std::cos(angle), 0.0f, std::sin(angle)};
    torus.push_back(ellipseRing(Vec3{0.0f, -0.05f, 0.0f} + radial * 1.3f, radial, {0, 1, 0}, 0.14f, 8));
  }
  LoftOptions ringOptions;
  ringOptions.closedSequence = true;
  shape.append(loft(torus, ringOptions));
  // Shoulder pads.
  for (float side : {-1.0f, 1.0f})
    shape.append(loft(latheRings({{0.0f, -0.45f}, {0.42f, -0.3f}, {0.55f, 0.0f}, {0.42f, 0.3f},
                                  {0.0f, 0.42f}},
                                 16, 1.0f, 1.0f, {side * 1.85f, -0.55f, 0.0f})));
  // Chest pack.
  Ring back = ellipseRing({0.0f, -1.2f, -0.9f}, {1, 0, 0}, {0, 1, 0}, 0.6f, 4, 0.75f, 0.55f, pi / 4);
  Ring front = ellipseRing({0.0f, -1.2f, -1.22f}, {1, 0, 0}, {0, 1, 0}, 0.6f, 4, 0.75f, 0.55f, pi / 4);
  shape.append(loft({back, front}));
  return shape;
}

}  // namespace

// A spaceman bust facing -z: suit, head and fishbowl helmet in layer 0, the visor glass in
// layer 1 (a child of layer 0).
lwo2::Object buildHelmetBust() {
  Shape body = helmetShell();
  body.setSurface(kask);
  Shape face = head();
  face.setSurface(postac);
  body.append(face);
  Shape clothing = suit();
  clothing.setSurface(skafander);
  body.append(clothing);
  body.triangulate();

  Shape glass = visor();
  glass.setSurface(szyba);
  glass.triangulate();

  lwo2::Object object;
  object.surfaces = {{"kask", {0.165f, 0.165f, 0.165f}, 1.0f, 1.0f},
                     {"postac", {0.29f, 0.18f, 0.21f}, 1.0f, 1.2f},
                     {"skafander", {0.37f, 0.27f, 0.23f}, 1.0f, 1.0f},
                     {"szyba", {0.6f, 0.7f, 0.8f}, 1.0f, 1.4f}};
  object.layers.push_back(makeLayer({0, "figure", std::nullopt, true}, body));
  object.layers.push_back(makeLayer({1, "visor", uint16_t{0}}, glass));
  return object;
}

}  // namespace meshgen
