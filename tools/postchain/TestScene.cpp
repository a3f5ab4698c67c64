/*
 * Ray casts a small still scene on the CPU and fills the buffers that post effects read: lit
 * colour, normal with distance, base colour, specular with roughness, emission and device depth.
 * castTestScene() sends one ray per pixel from the origin towards +z, cast() finds the nearest
 * surface, and shade() lights it, calling cast() again to test for shadow. Camera rays keep z at 1
 * instead of unit length, so a hit's ray parameter is also its view depth.
 */
#include "tools/postchain/TestScene.h"

#include "tools/toolsupport/Vec3.h"

#include <cmath>
#include <limits>

namespace postchain {

namespace {

using datagen::Vec3;

// Infinity is larger than any real distance, so the nearest-hit comparisons need no special case
// for a miss.
constexpr float kNoHit = std::numeric_limits<float>::infinity();
constexpr float kFloorY = -1.0f;
constexpr float kWallZ = 12.0f;
constexpr float kWallTop = 3.0f;
constexpr float kDielectricF0 = 0.04f;
constexpr float kShinyRoughness = 0.25f;
constexpr float kMatteRoughness = 0.8f;

struct Sphere {
  Vec3 centre;
  float radius;
  Vec3 albedo;
  Vec3 emission;
};

// Near (out of focus), at the focus distance of 5, far, and a small glowing one.
const Sphere kSpheres[] = {
    {{-1.3f, -0.45f, 3.2f}, 0.55f, {0.80f, 0.20f, 0.15f}, {}},
    {{0.5f, -0.3f, 5.0f}, 0.7f, {0.85f, 0.85f, 0.90f}, {}},
    {{2.6f, 0.0f, 9.0f}, 1.0f, {0.20f, 0.45f, 0.80f}, {}},
    {{1.7f, -0.75f, 4.0f}, 0.25f, {}, {9.0f, 5.5f, 2.0f}},
};

const Vec3 kSun = datagen::normalize({-0.6f, 0.9f, -0.5f});
const Vec3 kSunColour = {2.2f, 2.0f, 1.7f};
const Vec3 kAmbient = {0.16f, 0.18f, 0.24f};

struct Hit {
  float distance = kNoHit;  // along a ray of unit z
  Vec3 normal;
  Vec3 albedo;
  Vec3 emission;
  bool shiny = false;
};

// Solves a*t*t + 2*b*t + c = 0; with the 2 taken out of b, the usual factors 4 and 2 cancel. For
// direction (0, 0, 1) and a unit sphere 5 ahead, a = 1, b = -5, c = 24, the discriminant is 1 and
// t = 4. Only the nearer root is tried, so a ray that starts inside a sphere misses it.
float hitSphere(const Sphere& sphere, Vec3 origin, Vec3 direction) {
  const Vec3 offset = origin - sphere.centre;
  const float a = datagen::dot(direction, direction);
  const float b = datagen::dot(offset, direction);
  const float c = datagen::dot(offset, offset) - sphere.radius * sphere.radius;
  const float discriminant = b * b - a * c;
  if (discriminant < 0.0f) return kNoHit;
  const float t = (-b - std::sqrt(discriminant)) / a;
  return t > 1e-4f ? t : kNoHit;
}

Hit cast(Vec3 origin, Vec3 direction) {
  Hit hit;
  // Only a falling ray can meet the floor from above; the test also rules out a division by zero.
  if (direction.y < 0.0f) {
    const float t = (kFloorY - origin.y) / direction.y;
    const Vec3 p = origin + direction * t;
    if (t > 1e-4f && p.z < kWallZ) {
      hit.distance = t;
      hit.normal = {0.0f, 1.0f, 0.0f};
      // floor() rather than truncation keeps the squares on either side of zero distinct. At x =
      // -0.5, z = 3.2 the sum is -1 + 3 = 2, a light square; at x = 0.5 it is 3, a dark one.
      const bool dark = (static_cast<int>(std::floor(p.x)) + static_cast<int>(std::floor(p.z))) & 1;
      hit.albedo = dark ? Vec3{0.30f, 0.30f, 0.32f} : Vec3{0.75f, 0.74f, 0.70f};
    }
  }
  if (direction.z > 0.0f) {
    const float t = (kWallZ - origin.z) / direction.z;
    const Vec3 p = origin + direction * t;
    if (t > 1e-4f && t < hit.distance && p.y >= kFloorY && p.y < kWallTop) {
      hit.distance = t;
      hit.normal = {0.0f, 0.0f, -1.0f};
      hit.albedo = {0.55f, 0.45f, 0.35f};
    }
  }
  for (const Sphere& sphere : kSpheres) {
    const float t = hitSphere(sphere, origin, direction);
    if (t < hit.distance) {
      hit.distance = t;
      hit.normal = datagen::normalize(origin + direction * t - sphere.centre);
      hit.albedo = sphere.albedo;
      hit.emission = sphere.emission;
      hit.shiny = true;
    }
  }
  return hit;
}

Vec3 multiply(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

Vec3 shade(const Hit& hit, Vec3 point, Vec3 direction) {
  const float sunFacing = std::fmax(datagen::dot(hit.normal, kSun), 0.0f);
  // The start is lifted off the surface so that the ray does not hit the point it leaves. kSun
  // points up and towards negative z, which neither the floor nor the wall test accepts, so only
  // spheres cast shadows.
  const bool lit = sunFacing > 0.0f && cast(point + hit.normal * 1e-3f, kSun).distance == kNoHit;
  // The ambient share is 1.0 for a normal facing up, 0.6 sideways and 0.2 facing down.
  Vec3 colour = multiply(hit.albedo, kAmbient * (0.6f + 0.4f * hit.normal.y));
  if (lit) colour += multiply(hit.albedo, kSunColour * sunFacing);
  if (lit && hit.shiny) {
    // The camera ray is not of unit length, so it is normalised before the two directions are
    // averaged.
    const Vec3 halfway = datagen::normalize(kSun - datagen::normalize(direction));
    colour += kSunColour * (1.5f * std::pow(std::fmax(datagen::dot(hit.normal, halfway), 0.0f), 60.0f));
  }
  return colour + hit.emission;
}

void store(std::vector<float>& texels, std::size_t at, Vec3 rgb, float a) {
  texels[at] = rgb.x;
  texels[at + 1] = rgb.y;
  texels[at + 2] = rgb.z;
  texels[at + 3] = a;
}

Vec3 sky(Vec3 direction) {
  // Directions below the horizon are clamped to the horizon colour.
  const float up = std::fmax(datagen::normalize(direction).y, 0.0f);
  return datagen::lerp({0.55f, 0.65f, 0.85f}, {0.15f, 0.25f, 0.55f}, up);
}

}  // namespace

TestScene castTestScene(int width, int height, float nearPlane, float farPlane) {
  TestScene scene;
  scene.width = width;
  scene.height = height;
  const std::size_t values = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  // Pixels that hit nothing keep these zeros everywhere but in color and depth.
  scene.color.assign(values, 0.0f);
  scene.normalDepth.assign(values, 0.0f);
  scene.depth.assign(values, 0.0f);
  scene.baseColor.assign(values, 0.0f);
  scene.specular.assign(values, 0.0f);
  scene.emissive.assign(values, 0.0f);
  // Tangent of half the 45 degree vertical field of view, about 0.414.
  const float t = std::tan(22.5f * 3.14159265f / 180.0f);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Rays pass through pixel centres, and y is flipped so that row 0 is the top of the picture.
      const Vec3 direction = {((x + 0.5f) / width * 2.0f - 1.0f) * t * aspect, (1.0f - (y + 0.5f) / height * 2.0f) * t,
                              1.0f};
      const Hit hit = cast({}, direction);
      const std::size_t at = (static_cast<std::size_t>(y) * width + x) * 4;
      const Vec3 c = hit.distance == kNoHit ? sky(direction) : shade(hit, direction * hit.distance, direction);
      store(scene.color, at, c, 1.0f);
      if (hit.distance == kNoHit) {
        scene.depth[at] = 1.0f;
        continue;
      }
      // The ray has unit z: its parameter is the depth.
      store(scene.normalDepth, at, hit.normal, hit.distance);
      store(scene.baseColor, at, hit.albedo, 0.0f);
      store(scene.specular, at, {kDielectricF0, kDielectricF0, kDielectricF0},
            hit.shiny ? kShinyRoughness : kMatteRoughness);
      store(scene.emissive, at, hit.emission, 1.0f);
      // Maps the near plane to 0 and the far plane to 1, hyperbolically: with planes at 1 and 11,
      // a distance of 2 gives 1.1 * 0.5 = 0.55. The planes are used only here and clip nothing, so
      // a hit outside them gets a depth outside 0 to 1.
      scene.depth[at] = farPlane / (farPlane - nearPlane) * (1.0f - nearPlane / hit.distance);
    }
  }
  return scene;
}

}  // namespace postchain
