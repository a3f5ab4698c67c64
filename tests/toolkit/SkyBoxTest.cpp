/*
 * Draws the sky box with cameras inside and outside it and judges the result by which pixels stay
 * black. The fixture creates the box and a colour and depth target for each test; drawFrom clears
 * them, draws and returns the pixels.
 */
#include "toolkit/SkyBox.h"

#include "engine/Camera.h"
#include "engine/Context.h"
#include "engine/Geometry.h"
#include "engine/RenderTargetSet.h"
#include "engine/Shader.h"
#include "engine/Subsystem.h"
#include "tests/engine/ScreenFixture.h"
#include "toolkit/PassSetup.h"
#include "toolkit/TextureCache.h"

#include <memory>

namespace {

class SkyBoxDraw : public ScreenTest {
protected:
  // The program and the environment cube come from the generated data.
  void SetUp() override {
    kestrix::Subsystem::setGlobalLevel(0x7f);
    sky.init(adapter());
    for (auto [slot, flags, format] : {std::tuple{&colour, kResourceRenderTarget, kFormatRGBA8},
                                       std::tuple{&depth, kResourceDepthStencil, kFormatDepth24Stencil8}}) {
      *slot = createPassTexture(adapter(), kWidth, kHeight, format, flags);
    }
  }

  void TearDown() override {
    releaseTextures();
    kestrix::Subsystem::setGlobalLevel(0);
  }

  std::vector<std::uint32_t> drawFrom(const Vector4& eye, const Vector4& target, float farPlane = 2048.0f) {
    Camera camera;
    camera.farPlane = farPlane;
    camera.lookAt(eye, target, {0, 1, 0, 0});
    camera.updateProjection(kWidth, kHeight);
    // Clearing to zero makes black mean that the box did not cover the pixel.
    adapter()->context->bindTargets(RenderTargetSet(kClearColor | kClearDepthStencil, 0, colour.get(), depth.get(), 0));
    sky.draw(adapter()->context.get(), camera);
    adapter()->context->unbindTargets();
    return readPixels(colour.get());
  }

  static int blackPixels(const std::vector<std::uint32_t>& pixels) {
    int black = 0;
    // Alpha is masked off, so only the colour decides.
    for (std::uint32_t p : pixels) black += (p & 0xFFFFFF) == 0;
    return black;
  }

  SkyBox sky;
  std::unique_ptr<GpuResource> colour, depth;
};

TEST_F(SkyBoxDraw, SetsUpTheBoxAndItsStates) {
  EXPECT_EQ(sky.color.w, 1.0f);
  ASSERT_NE(sky.texture, nullptr);
  // Six faces with four corners of their own make 24 vertices, and two triangles per face make 36
  // indices.
  EXPECT_EQ(sky.box->indexCount, 36u);
  EXPECT_EQ(sky.box->vertexCount, 24u);
}

TEST_F(SkyBoxDraw, SurroundsACameraInsideInEveryDirection) {
  // Up and down lean slightly along z, because a view direction parallel to the up vector leaves
  // the camera without a sideways axis.
  const Vector4 directions[] = {{1, 0, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, -1, 0}, {0, 1, 0.01f, 0}, {0, -1, 0.01f, 0}};
  for (const Vector4& direction : directions) {
    EXPECT_EQ(blackPixels(drawFrom({0, 0, 0, 0}, direction)), 0) << direction.x << " " << direction.y << " " << direction.z;
  }
}

TEST_F(SkyBoxDraw, FromOutsideShowsOnlyTheFarInnerFaces) {
  // Far out, looking at the box: the near face is culled, the far inside faces show in the
  // middle, and past the box's silhouette there is nothing.
  const std::vector<std::uint32_t> pixels = drawFrom({0, 0, -2000, 0}, {0, 0, 0, 0}, 5000.0f);
  EXPECT_NE(pixels[(kHeight / 2) * kWidth + kWidth / 2] & 0xFFFFFF, 0u);
  EXPECT_EQ(pixels[0] & 0xFFFFFF, 0u);
}

}  // namespace
