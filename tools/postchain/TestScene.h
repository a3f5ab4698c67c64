#pragma once
// A small ray-cast scene for the post-chain preview: a checkered floor, a back wall, a few
// spheres at different distances and a glowing one, under a sun with shadows and a sky. Seen
// from the origin along +z with a vertical field of view of 45 degrees.

#include <vector>

namespace postchain {

struct TestScene {
  int width = 0;
  int height = 0;
  std::vector<float> color;        // HDR linear colour, RGBA per pixel, rows top to bottom
  std::vector<float> normalDepth;  // view-space normal and linear depth; zero where only sky
  std::vector<float> depth;        // hardware depth in red (1 for the sky)
  // The rest of the G-buffer (layout in toolkit/GBuffer.h); zero where only sky.
  std::vector<float> baseColor;  // albedo, metalness
  std::vector<float> specular;   // F0, roughness
  std::vector<float> emissive;   // emission, 1
};

TestScene castTestScene(int width, int height, float nearPlane, float farPlane);

}  // namespace postchain
