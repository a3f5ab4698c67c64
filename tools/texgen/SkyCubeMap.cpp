/*
 * Computes a sky as a pure function of direction and bakes it into a cube map. renderSkyCubeMap
 * starts a thread per face; each turns texels into directions, asks skyColour for float colours,
 * then alternates between quantising a level to bytes and averaging it down to half size. The
 * clouds come from layered lattice noise that depends on coordinates alone, so there is no random
 * state to seed. The threads share just the cube, where each appends to its own face's list.
 */
#include "tools/texgen/SkyCubeMap.h"

#include <algorithm>
#include <cmath>
#include <thread>

namespace texgen {
namespace {

using datagen::Vec3;

// Unsigned arithmetic wraps by definition, so negative cells work like positive ones. The shifts
// fold high bits down into the low 16 that lattice keeps.
uint32_t hash(int x, int y, int z) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
               static_cast<uint32_t>(z) * 2147483647u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

float lattice(int x, int y, int z) { return static_cast<float>(hash(x, y, z) & 0xffff) / 65535.0f; }

// The slope is zero at 0 and 1, so neighbouring noise cells join without a crease.
float smooth(float t) { return t * t * (3.0f - 2.0f * t); }

float valueNoise(Vec3 p) {
  // Uses floor because a plain cast rounds towards zero: -0.3 must fall in cell -1 with fraction
  // 0.7, not in cell 0.
  int ix = static_cast<int>(std::floor(p.x));
  int iy = static_cast<int>(std::floor(p.y));
  int iz = static_cast<int>(std::floor(p.z));
  float fx = smooth(p.x - static_cast<float>(ix));
  float fy = smooth(p.y - static_cast<float>(iy));
  float fz = smooth(p.z - static_cast<float>(iz));
  auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
  float x00 = mix(lattice(ix, iy, iz), lattice(ix + 1, iy, iz), fx);
  float x10 = mix(lattice(ix, iy + 1, iz), lattice(ix + 1, iy + 1, iz), fx);
  float x01 = mix(lattice(ix, iy, iz + 1), lattice(ix + 1, iy, iz + 1), fx);
  float x11 = mix(lattice(ix, iy + 1, iz + 1), lattice(ix + 1, iy + 1, iz + 1), fx);
  return mix(mix(x00, x10, fy), mix(x01, x11, fy), fz);
}

// Five octaves, each at half the amplitude of the last, starting from 0.5. The weights add up to
// 0.96875, which bounds the sum and gives the thresholds in skyColour their scale.
float clouds(Vec3 d) {
  float sum = 0.0f;
  float amplitude = 0.5f;
  Vec3 p = d * 3.0f + Vec3{11.0f, 3.0f, 7.0f};
  for (int octave = 0; octave < 5; ++octave) {
    sum += amplitude * valueNoise(p);
    p = p * 2.03f;
    amplitude *= 0.5f;
  }
  return sum;
}

float smoothstep(float a, float b, float x) {
  float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Clamps first because skyColour can exceed 1, then rounds to nearest: 0.5 becomes 128.
uint8_t toByte(float value) {
  return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

Vec3 skyColour(Vec3 d) {
  const Vec3 zenith{0.05f, 0.16f, 0.42f};
  const Vec3 horizon{0.5f, 0.66f, 0.88f};
  const Vec3 ground{0.07f, 0.1f, 0.18f};
  const Vec3 sunDirection = datagen::normalize({0.45f, 0.38f, 0.8f});
  Vec3 colour;
  if (d.y >= 0.0f) {
    float t = std::pow(d.y, 0.55f);
    colour = datagen::lerp(horizon, zenith, t);
    // Noise below 0.48 is clear sky and above 0.72 full cloud, with 0.6 halfway. The second factor
    // fades the clouds out towards the horizon.
    float cover = smoothstep(0.48f, 0.72f, clouds(d)) * smoothstep(0.0f, 0.25f, d.y);
    colour = datagen::lerp(colour, Vec3{0.92f, 0.94f, 0.98f}, cover * 0.85f);
  } else {
    // Negated because pow of a negative base with a fractional exponent is NaN.
    colour = datagen::lerp(horizon * 0.6f, ground, std::pow(-d.y, 0.4f));
  }
  // Bright band along the horizon and a second, dimmer light opposite the sun.
  colour += Vec3{0.35f, 0.4f, 0.45f} * std::exp(-std::fabs(d.y) * 14.0f);
  // Cut off at zero because the even powers below would otherwise put a second sun on the opposite
  // side.
  float sun = std::max(0.0f, datagen::dot(d, sunDirection));
  colour += Vec3{1.0f, 0.92f, 0.78f} * (std::pow(sun, 900.0f) * 2.0f + std::pow(sun, 12.0f) * 0.35f);
  float fill = std::max(0.0f, datagen::dot(d, datagen::normalize({-0.7f, 0.25f, -0.5f})));
  colour += Vec3{0.55f, 0.65f, 0.9f} * std::pow(fill, 40.0f) * 0.6f;
  return colour;
}

Vec3 cubeFaceDirection(int face, int x, int y, int edge) {
  // Samples texel centres: with an edge of 4, x runs from -0.75 to 0.75 and never touches the face
  // border.
  float u = (2.0f * (static_cast<float>(x) + 0.5f) / static_cast<float>(edge)) - 1.0f;
  float v = (2.0f * (static_cast<float>(y) + 0.5f) / static_cast<float>(edge)) - 1.0f;
  Vec3 d;
  switch (face) {
    case 0: d = {1.0f, -v, -u}; break;
    case 1: d = {-1.0f, -v, u}; break;
    case 2: d = {u, 1.0f, v}; break;
    case 3: d = {u, -1.0f, -v}; break;
    case 4: d = {u, -v, 1.0f}; break;
    default: d = {-u, -v, -1.0f}; break;
  }
  return datagen::normalize(d);
}

CubeMapBgra renderSkyCubeMap(int edge) {
  CubeMapBgra cube;
  cube.edge = edge;
  // An edge of 1024 gives 11 levels. The count must match what renderFace appends, as
  // encodeCubeMapDds compares the two.
  for (int e = edge; e >= 1; e /= 2) ++cube.mipLevels;
  // Sized before the threads start, so the outer vector does not move while they append to its
  // elements.
  cube.levels.resize(6);
  auto renderFace = [&cube, edge](int face) {
    // Kept as unclamped floats through the whole chain, so rounding does not build up and
    // highlights keep their weight: one texel of 2 and three of 0 average 0.5, not 0.25.
    std::vector<Vec3> level(static_cast<size_t>(edge) * edge);
    for (int y = 0; y < edge; ++y)
      for (int x = 0; x < edge; ++x)
        level[static_cast<size_t>(y) * edge + x] = skyColour(cubeFaceDirection(face, x, y, edge));
    for (int e = edge;; e /= 2) {
      std::vector<uint8_t> bytes(static_cast<size_t>(e) * e * 4);
      for (size_t i = 0; i < level.size(); ++i) {
        bytes[i * 4 + 0] = toByte(level[i].z);
        bytes[i * 4 + 1] = toByte(level[i].y);
        bytes[i * 4 + 2] = toByte(level[i].x);
        bytes[i * 4 + 3] = 255;
      }
      cube.levels[static_cast<size_t>(face)].push_back(std::move(bytes));
      if (e == 1) break;
      int half = e / 2;
      std::vector<Vec3> smaller(static_cast<size_t>(half) * half);
      for (int y = 0; y < half; ++y)
        for (int x = 0; x < half; ++x) {
          auto at = [&](int sx, int sy) { return level[static_cast<size_t>(sy) * e + sx]; };
          smaller[static_cast<size_t>(y) * half + x] =
              (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) * 0.25f;
        }
      level = std::move(smaller);
    }
  };
  std::vector<std::thread> workers;
  for (int face = 0; face < 6; ++face) workers.emplace_back(renderFace, face);
  // The workers hold a reference to the local cube, so they must all finish before it is returned.
  for (std::thread& worker : workers) worker.join();
  return cube;
}

}  // namespace texgen
