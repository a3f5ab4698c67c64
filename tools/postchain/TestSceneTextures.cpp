/*
 * Converts the scene's float arrays into GPU textures at construction: colour and G-buffer as half
 * floats, depth as packed 24-bit integers, all at the scene's size.
 */
#include "tools/postchain/TestSceneTextures.h"

#include "engine/GpuResource.h"
#include "toolkit/PassSetup.h"
#include "tools/headless/HalfFloat.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace postchain {

namespace {

constexpr float kDepthUnits = 16777215.0f;  // 24-bit depth

std::unique_ptr<GpuResource> halfTarget(Adapter* adapter, const TestScene& scene, const std::vector<float>& texels) {
  std::vector<std::uint16_t> halves(texels.size());
  for (std::size_t i = 0; i < texels.size(); ++i) halves[i] = floatToHalf(texels[i]);
  return createPassTexture(adapter, scene.width, scene.height, kFormatRGBA16F, kResourceRenderTarget, halves.data(),
                           halves.size() * sizeof(std::uint16_t));
}

// Depth in the low 24 bits, stencil 0.
std::unique_ptr<GpuResource> depthTarget(Adapter* adapter, const TestScene& scene) {
  // The scene stores four floats per pixel and only red holds depth, hence the stride of 4.
  std::vector<std::uint32_t> texels(scene.depth.size() / 4);
  for (std::size_t i = 0; i < texels.size(); ++i)
    texels[i] = static_cast<std::uint32_t>(std::lround(scene.depth[i * 4] * kDepthUnits));
  return createPassTexture(adapter, scene.width, scene.height, kFormatDepth24Stencil8, kResourceDepthStencil,
                           texels.data(), texels.size() * sizeof(std::uint32_t));
}

}  // namespace

TestSceneTextures::TestSceneTextures(Adapter* adapter, const TestScene& scene)
    : color(halfTarget(adapter, scene, scene.color)), depth(depthTarget(adapter, scene)) {
  // Slot order differs from TestScene's field order: normals go second, after albedo.
  gBuffer.textures[0] = halfTarget(adapter, scene, scene.baseColor);
  gBuffer.textures[1] = halfTarget(adapter, scene, scene.normalDepth);
  gBuffer.textures[2] = halfTarget(adapter, scene, scene.specular);
  gBuffer.textures[3] = halfTarget(adapter, scene, scene.emissive);
}

// Defined here because the header only forward-declares GpuResource, and unique_ptr needs the
// complete type to delete it.
TestSceneTextures::~TestSceneTextures() = default;

}  // namespace postchain
