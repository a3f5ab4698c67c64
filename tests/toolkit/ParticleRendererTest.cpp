/*
 * Draws single particles through the point sprite and instanced mesh renderers into off-screen
 * targets and compares the pixels read back. A renderer is initialized with a capacity, update
 * hands it the particle records, and draw then draws as many as it is told between binding and
 * unbinding the targets. The sprites write one colour target and the instanced quads four, all
 * sharing one depth buffer. The camera sits at the origin and looks along +z, so a particle at x =
 * y = 0 projects to the middle of the picture. The last test checks which renderer a system
 * creates.
 */
#include "toolkit/InstancedMeshRenderer.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/PassSetup.h"
#include "toolkit/PointSpriteRenderer.h"

#include "engine/Camera.h"
#include "engine/Context.h"
#include "engine/RenderTargetSet.h"
#include "engine/Subsystem.h"
#include "engine/VertexFormat.h"
#include "tests/engine/ScreenFixture.h"

#include <memory>

namespace {

class ParticleRendering : public ScreenTest {
protected:
  static std::unique_ptr<GpuResource> target(FormatCode format, GpuResourceFlags bind) {
    return createPassTexture(adapter(), kWidth, kHeight, format, bind);
  }

  // The renderers load the baked programs under data/ through the file handler.
  void SetUp() override {
    kestrix::Subsystem::setGlobalLevel(0x7f);
    for (auto& colour : colours) colour = target(kFormatRGBA8, kResourceRenderTarget);
    depth = target(kFormatDepth24Stencil8, kResourceDepthStencil);
    camera.lookAt({0, 0, 0, 0}, {0, 0, 1, 0}, {0, 1, 0, 0});
    camera.updateProjection(kWidth, kHeight);
  }

  // The level is global, so it is put back to 0 here to keep it from reaching later tests.
  void TearDown() override { kestrix::Subsystem::setGlobalLevel(0); }

  // Takes a count from 1 to 4: the first target goes in through the constructor, the others are
  // filled in after it. Colour and depth are cleared on each call, so a readback shows only what
  // was drawn since.
  void bindTargets(int count) {
    RenderTargetSet set(kClearColor | kClearDepthStencil, 0x00000000, colours[0].get(), depth.get(), 0);
    for (int i = 1; i < count; ++i) set.color[i] = colours[i].get();
    adapter()->context->bindTargets(set);
  }

  static std::uint32_t at(const std::vector<std::uint32_t>& pixels, int x, int y) { return pixels[y * kWidth + x]; }

  std::unique_ptr<GpuResource> colours[4];
  std::unique_ptr<GpuResource> depth;
  Camera camera;
};

Particle particleAt(const Vector4& position, float size, const Vector4& colour) {
  Particle p;
  p.position = position;
  p.orientation = {0, 0, 0, 1};
  p.color = colour;
  p.size = size;
  p.life = 1.0f;
  p.alive = true;
  return p;
}

TEST_F(ParticleRendering, PointSpriteIsARoundSoftSpriteAtItsParticle) {
  PointSpriteRenderer sprites;
  sprites.init(adapter(), 8);
  EXPECT_EQ(sprites.vertexFormat->strides[0], 36u);
  const Particle red = particleAt({0, 0, 4, 1}, 1.0f, {1, 0, 0, 1});
  sprites.update(&red, 1);

  bindTargets(1);
  sprites.draw(adapter()->context.get(), camera, 1);
  adapter()->context->unbindTargets();
  const std::vector<std::uint32_t> pixels = readPixels(colours[0].get());
  EXPECT_GT(at(pixels, kWidth / 2, kHeight / 2) & 0xFF, 200u);  // red, blended over black
  EXPECT_EQ(at(pixels, kWidth / 2, kHeight / 2) & 0xFF00, 0u);
  EXPECT_EQ(at(pixels, 1, 1), 0u);

  // Zero particles draw nothing.
  bindTargets(1);
  // The red particle is still loaded from the update above; the count given to draw is what
  // decides that nothing appears.
  sprites.draw(adapter()->context.get(), camera, 0);
  adapter()->context->unbindTargets();
  EXPECT_EQ(at(readPixels(colours[0].get()), kWidth / 2, kHeight / 2), 0u);
}

TEST_F(ParticleRendering, InstancedQuadSpansSizeFromThePositionCorner) {
  InstancedMeshRenderer plates;
  plates.init(adapter(), 4);
  EXPECT_EQ(plates.vertexFormat->strides[0], 24u);
  EXPECT_EQ(plates.vertexFormat->strides[1], 80u);
  // The unit quad's corner sits at the particle: this one covers x, y in [0, 1] at depth 2,
  // the upper-right quarter-ish of the picture.
  const Particle plate = particleAt({0, 0, 2, 1}, 1.0f, {0.45f, 0.35f, 0.45f, 0});
  plates.update(&plate, 1);

  bindTargets(4);
  plates.draw(adapter()->context.get(), camera, 1);
  adapter()->context->unbindTargets();
  const std::vector<std::uint32_t> base = readPixels(colours[0].get());
  // This sample lies right of and above the middle, inside the quad. Its mirror images to the left
  // and below, checked further down, would be covered too if the quad were centred on the
  // particle.
  const std::uint32_t inside = at(base, kWidth * 5 / 8, kHeight * 3 / 8);
  // The colour arrives without a display curve: 0.45 x 255 = 114.75 and 0.35 x 255 = 89.25.
  EXPECT_NEAR(static_cast<int>(inside & 0xFF), 115, 2);
  EXPECT_NEAR(static_cast<int>((inside >> 8) & 0xFF), 89, 2);
  EXPECT_NEAR(static_cast<int>(inside >> 24), 204, 2);  // metalness 0.8
  EXPECT_EQ(at(base, kWidth * 3 / 8, kHeight * 3 / 8), 0u);  // left of the corner
  EXPECT_EQ(at(base, kWidth * 5 / 8, kHeight * 5 / 8), 0u);  // below it
  // The normal faces the viewer: view-space z of -1 reads as 0 in an unsigned target.
  const std::uint32_t normal = at(readPixels(colours[1].get()), kWidth * 5 / 8, kHeight * 3 / 8);
  EXPECT_EQ((normal >> 16) & 0xFF, 0u);
}

TEST_F(ParticleRendering, SystemCreatesTheRendererOfItsKind) {
  ParticleSystem sprites;
  ParticleSpawnParams params;
  params.maxCount = 16;
  sprites.init(adapter(), params, 1, std::make_unique<SphereEmitter>(), false);
  EXPECT_NE(dynamic_cast<PointSpriteRenderer*>(sprites.renderer.get()), nullptr);
  ParticleSystem plates;
  plates.init(adapter(), params, 2, std::make_unique<PlaneEmitter>(), true);
  EXPECT_NE(dynamic_cast<InstancedMeshRenderer*>(plates.renderer.get()), nullptr);
  // With the last argument true, every slot is live straight after init, before any update.
  EXPECT_EQ(plates.liveCount, 16);
  EXPECT_DEATH(createParticleRenderer(4), "renderer kind");
}

}  // namespace
