#pragma once
// The test scene on the GPU as a scene hands it to its lighting and post chain: the lit HDR
// picture in a half-float target, the four G-buffer textures and the screen depth (24-bit depth
// with stencil).

#include "toolkit/GBuffer.h"
#include "tools/postchain/TestScene.h"

#include <memory>

class Adapter;
class GpuResource;

namespace postchain {

class TestSceneTextures {
public:
  TestSceneTextures(Adapter* adapter, const TestScene& scene);
  ~TestSceneTextures();
  TestSceneTextures(const TestSceneTextures&) = delete;
  TestSceneTextures& operator=(const TestSceneTextures&) = delete;

  std::unique_ptr<GpuResource> color;
  std::unique_ptr<GpuResource> depth;
  GBuffer gBuffer;
};

}  // namespace postchain
