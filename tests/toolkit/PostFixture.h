#pragma once
// A PostStack set up once per suite on the small test Screen (programs loaded from the baked
// stage files), and textures to feed it and read back from it.

#include "engine/Camera.h"
#include "engine/Context.h"
#include "engine/RenderTargetSet.h"
#include "engine/Subsystem.h"
#include "tests/engine/ScreenFixture.h"
#include "toolkit/GBuffer.h"
#include "toolkit/PassSetup.h"
#include "toolkit/PostStack.h"
#include "tools/headless/HalfFloat.h"
#include "toolkit/TextureReadback.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

class PostTest : public ScreenTest {
protected:
  static void SetUpTestSuite() {
    ScreenTest::SetUpTestSuite();
    kestrix::Subsystem::setGlobalLevel(0x7f);
    camera().lookAt({0, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0});
    camera().updateProjection(kWidth, kHeight);
    stack() = new PostStack;
    stack()->init(adapter(), *currentScreen, camera());
  }

  static void TearDownTestSuite() {
    delete stack();
    stack() = nullptr;
    kestrix::Subsystem::setGlobalLevel(0);
    ScreenTest::TearDownTestSuite();
  }

  static PostStack*& stack() {
    static PostStack* instance = nullptr;
    return instance;
  }

  static Camera& camera() {
    static Camera shared;
    return shared;
  }

  static Context* context() { return adapter()->context.get(); }

  // A render target and shader resource, optionally with contents (rows of width texels).
  static std::unique_ptr<GpuResource> texture(FormatCode format, const void* data = nullptr, std::size_t size = 0,
                                              int width = kWidth, int height = kHeight) {
    return createPassTexture(adapter(), width, height, format, kResourceRenderTarget, data, size);
  }

  static std::unique_ptr<GpuResource> rgba8(const std::vector<std::uint32_t>& texels) {
    return texture(kFormatRGBA8, texels.data(), texels.size() * 4);
  }

  static std::unique_ptr<GpuResource> rgba32f(const std::vector<float>& texels) {
    return texture(kFormatRGBA32F, texels.data(), texels.size() * 4);
  }

  // Clears the target to a colour packed as 0xRRGGBBAA.
  static void fill(GpuResource* target, std::uint32_t packed) {
    context()->bindTargets(RenderTargetSet(kClearColor, packed, target, nullptr, 0));
    context()->unbindTargets();
  }

  // The texels of an RGBA16F target as floats, four per texel.
  static std::vector<float> readHalfTexels(GpuResource* target) {
    TextureReadback readback(adapter(), target);
    std::vector<float> values;
    EXPECT_TRUE(readback.read([&](UINT, const std::uint8_t* texels) {
      const auto* row = reinterpret_cast<const std::uint16_t*>(texels);
      for (UINT i = 0; i < readback.width() * 4; ++i) values.push_back(halfToFloat(row[i]));
    }));
    return values;
  }

  static int channel(std::uint32_t pixel, int c) { return static_cast<int>((pixel >> (8 * c)) & 0xFF); }

  void push(PostEffectType type) {
    PostEffectEntry entry;
    entry.type = type;
    setPostEffectDefaults(entry, type);
    stack()->push(entry);
  }

  void push(PostEffectEntry entry) { stack()->push(entry); }

  // Runs the queue from source into the final target, with the given G-buffer texture 1 and
  // depth texture.
  void apply(GpuResource* source, GpuResource* finalTarget, GpuResource* normalDepth = nullptr,
             GpuResource* depth = nullptr) {
    GBuffer gBuffer;
    gBuffer.textures[1].reset(normalDepth);
    stack()->apply(context(), source, finalTarget, gBuffer, depth, camera());
    gBuffer.textures[1].release();  // the caller's
  }
};
