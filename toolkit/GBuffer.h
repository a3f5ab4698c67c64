#pragma once
// The deferred-shading G-buffer: four full-size four-channel 16-bit float textures (shader read,
// render target) that the geometry passes write as colour targets 0-3 together with the screen
// depth, and that the light passes, the image lighting and the ambient occlusion read as pixel
// slots 0-3. Every writer and reader follows this layout (colours linear):
//
//   texture  rgb                                    a
//   0        base colour                            metalness (0 dielectric - 1 metal)
//   1        view-space unit normal                 view-space linear depth (z)
//   2        specular colour (a dielectric's F0)    roughness (0 mirror - 1 rough)
//   3        emissive colour (the bloom source)     1
//
// The reflectance at normal incidence is lerp(specular colour, base colour, metalness) and the
// diffuse colour base colour x (1 - metalness). World positions are rebuilt from the screen
// depth; a pixel at depth 1 or with a zero normal (the cleared background) is left unlit.

#include "engine/GpuResource.h"
#include "engine/ScreenTargets.h"

#include <cstdint>
#include <memory>

class Adapter;
class Shader;

class GBuffer {
public:
  static constexpr int kTextureCount = 4;
  static constexpr ScreenTargets kScreenTargets{kFormatRGBA16F, kTextureCount};

  // Deletes the textures held, then creates the four in index order.
  void create(Adapter* adapter, std::int32_t width, std::int32_t height);

  // Pixel slots 0-3 of the program := textures 0-3 with the point-wrap sampler.
  void bind(Shader& shader) const;

  std::unique_ptr<GpuResource> textures[kTextureCount];
};
