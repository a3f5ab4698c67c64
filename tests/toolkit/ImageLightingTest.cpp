/*
 * Runs the image-based lighting pass on a small deferred scene and checks both its GPU calls and
 * its pixels. Each test calls init, which sets up the lookup table and bloom targets, then usually
 * fills the G-buffer and renders into the scene's lit target. Tests of passes and bindings swap in
 * a recording context and inspect its draws, views and clears; tests of light read the targets
 * back as floats. The lookup table is shared across the process, so the test that counts its draws
 * first makes the class forget it.
 */
#include "toolkit/ImageLighting.h"

#include "tests/toolkit/LightingFixture.h"
#include "toolkit/MatrixInverse.h"

#include <algorithm>
#include <cmath>

namespace {

class ImageLightingRendering : public LightingTest {
protected:
  void SetUp() override {
    LightingTest::SetUp();
    environment = skyCube(16);
  }

  // Neither binds nor clears the lit target itself, so whatever the caller left there stays
  // underneath the new light. The inverse view-projection is computed afresh from the scene's
  // camera on each call.
  void render(ImageLighting& lighting, Context* into) {
    Matrix4 viewProjection;
    scene->camera.viewProjection(viewProjection);
    lighting.render(into, scene->depth.get(), scene->lit.get(), environment, inverse(viewProjection),
                    scene->camera.basis(), scene->camera.eye, scene->gBuffer);
  }

  // Matches by view pointer, so it tells whether this very resource was bound or cleared, not
  // whether an equal one was.
  static bool contains(const std::vector<ID3D11RenderTargetView*>& views, GpuResource* target) {
    return std::find(views.begin(), views.end(), target->renderTargetView(0)) != views.end();
  }

  // Not owned here: the base fixture's environments list holds the cube.
  GpuResource* environment = nullptr;
};

TEST_F(ImageLightingRendering, LookupTableIsDrawnOncePerProcessAndHoldsTheSplitSum) {
  // An earlier test in the same process may already have had the table drawn; without this the
  // single draw expected below could be missing.
  ImageLighting::forgetLookupTable();
  ImageLighting lighting;
  {
    RecordingScope recording(adapter());
    lighting.init(&recording.context, adapter(), currentScreen);
    ASSERT_EQ(recording.recorder.draws.size(), 1u);
    EXPECT_EQ(recording.recorder.draws[0].target, lighting.lookupTexture->renderTargetView(0));
  }
  EXPECT_EQ(lighting.lookupTexture->desc.width, 512);
  EXPECT_EQ(lighting.lookupTexture->desc.format, kFormatRG16F);

  const std::vector<float> table = readFloats(lighting.lookupTexture.get());
  // Columns run over the view cosine and rows over roughness, two floats per texel. For (0.1, 0.1)
  // both coordinates are 51, giving index (51 * 512 + 51) * 2 = 52326. The clamp matters at 1.0,
  // where 512 would be one past the last texel.
  const auto at = [&](float nv, float roughness) {
    const int x = std::clamp(static_cast<int>(nv * 512), 0, 511);
    const int y = std::clamp(static_cast<int>(roughness * 512), 0, 511);
    return std::pair{table[(y * 512 + x) * 2], table[(y * 512 + x) * 2 + 1]};
  };
  // Smooth and seen head on: all of F0 and nothing more.
  const auto [scale, bias] = at(1.0f, 0.0f);
  EXPECT_NEAR(scale, 1.0f, 0.05f);
  EXPECT_NEAR(bias, 0.0f, 0.02f);
  // At a grazing angle the bias (the Fresnel rise) grows; roughness lowers the total.
  EXPECT_GT(at(0.1f, 0.1f).second, 0.2f);
  // Scale plus bias is the reflectance for an F0 of one, so this compares total energy rather than
  // either term alone.
  EXPECT_LT(at(0.5f, 1.0f).first + at(0.5f, 1.0f).second, at(0.5f, 0.1f).first + at(0.5f, 0.1f).second);
  for (float v : table) {
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.01f);
  }

  // Later inits draw nothing: each gets a texture of its own with the texels drawn first.
  ImageLighting later;
  {
    RecordingScope recording(adapter());
    later.init(&recording.context, adapter(), currentScreen);
    EXPECT_TRUE(recording.recorder.draws.empty());
  }
  EXPECT_EQ(later.lookupTexture->desc.flags, lighting.lookupTexture->desc.flags);
  EXPECT_EQ(readFloats(later.lookupTexture.get()), table);
  {
    // A table gone before it was copied is drawn again.
    ImageLighting::forgetLookupTable();
    auto first = std::make_unique<ImageLighting>();
    // Uses the plain context before recording starts, so this draw is not counted and the one
    // counted below belongs to the second object.
    first->init(context(), adapter(), currentScreen);
    first.reset();
    ImageLighting again;
    RecordingScope recording(adapter());
    again.init(&recording.context, adapter(), currentScreen);
    EXPECT_EQ(recording.recorder.draws.size(), 1u);
  }

  // Frames never draw the table again.
  fillWithWall(6.0f, Material{});
  RecordingScope recording(adapter());
  render(lighting, &recording.context);
  render(lighting, &recording.context);
  // Two frames of three draws: two blur passes and the composite.
  EXPECT_EQ(recording.recorder.draws.size(), 6u);
  EXPECT_FALSE(contains(recording.recorder.boundTargets, lighting.lookupTexture.get()));
}

TEST_F(ImageLightingRendering, BloomPassesFeedTheCompositeOrAreSkipped) {
  ImageLighting lighting;
  lighting.init(context(), adapter(), currentScreen);
  fillWithWall(6.0f, Material{});
  constexpr int kBloomSlot = 7;
  {
    RecordingScope recording(adapter());
    // The clear is issued through context(), not recording.context; the check below that the lit
    // target was not cleared relies on it staying out of the record.
    bindLit(0x00000000);
    render(lighting, &recording.context);
    const auto& draws = recording.recorder.draws;
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].target, lighting.bloomTargetA->renderTargetView(0));
    EXPECT_EQ(draws[0].pixelViews[0], scene->gBuffer.textures[3]->shaderResourceView());
    EXPECT_EQ(draws[1].target, lighting.bloomTargetB->renderTargetView(0));
    EXPECT_EQ(draws[1].pixelViews[0], lighting.bloomTargetA->shaderResourceView());
    EXPECT_EQ(draws[2].target, scene->lit->renderTargetView(0));
    EXPECT_EQ(draws[2].pixelViews[kBloomSlot], lighting.bloomTargetB->shaderResourceView());
    EXPECT_TRUE(contains(recording.recorder.clearedTargets, lighting.bloomTargetA.get()));
    EXPECT_TRUE(contains(recording.recorder.clearedTargets, lighting.bloomTargetB.get()));
    EXPECT_FALSE(contains(recording.recorder.clearedTargets, scene->lit.get()));
  }
  lighting.bloomEnabled = false;
  RecordingScope recording(adapter());
  render(lighting, &recording.context);
  const auto& draws = recording.recorder.draws;
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].target, scene->lit->renderTargetView(0));
  // With bloom off, the composite's bloom slot takes the unblurred emissive texture in place of
  // the second blur target.
  EXPECT_EQ(draws[0].pixelViews[kBloomSlot], scene->gBuffer.textures[3]->shaderResourceView());
  EXPECT_EQ(draws[0].pixelViews[4], scene->depth->shaderResourceView());
  EXPECT_EQ(draws[0].pixelViews[5], environment->shaderResourceView());
  EXPECT_EQ(draws[0].pixelViews[6], lighting.lookupTexture->shaderResourceView());
  EXPECT_FALSE(contains(recording.recorder.boundTargets, lighting.bloomTargetA.get()));
  EXPECT_FALSE(contains(recording.recorder.boundTargets, lighting.bloomTargetB.get()));
  EXPECT_TRUE(recording.recorder.clearedTargets.empty());
}

TEST_F(ImageLightingRendering, CompositeAddsWithoutClearing) {
  ImageLighting lighting;
  lighting.init(context(), adapter(), currentScreen);
  Material glowing;
  glowing.emissiveColor = {0.2f, 0.1f, 0.0f, 0.0f};
  glowing.metalness = 1.0f;
  glowing.roughness = 0.3f;
  fillWithWall(6.0f, glowing);

  bindLit(0x00000000);
  context()->unbindTargets();
  render(lighting, context());
  const std::vector<float> once = readFloats(scene->lit.get());
  render(lighting, context());
  const std::vector<float> twice = readFloats(scene->lit.get());
  const Vector4 centre = texelOf(once, kWidth, kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.x, 0.2f);  // emissive, bloom and the reflected sky
  // The material emits no blue, so neither emission nor its bloom can supply this; it has to come
  // from the environment.
  EXPECT_GT(centre.z, 0.05f);
  // The tolerance is absolute up to one and relative above it, since half floats lose absolute
  // precision as they grow: a value of 3 may be off by 0.012.
  for (std::size_t i = 0; i < once.size(); ++i) ASSERT_NEAR(twice[i], 2.0f * once[i], 4e-3f * std::max(1.0f, once[i]));
}

TEST_F(ImageLightingRendering, EmissiveBloomSpreadsBeyondTheSurface) {
  ImageLighting lighting;
  lighting.init(context(), adapter(), currentScreen);
  // Far below the default of 50, so the glow can reach the texel eight to the right of centre
  // while the corner texel stays dark.
  lighting.bloomRadius = 6.0f;
  // A small glowing square in the middle, everything else background.
  beginGeometry(*scene);
  MeshBuilder square;
  square.addQuad({-0.3f, -0.3f, 6.0f, 0.0f}, {0.6f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.6f, 0.0f, 0.0f});
  Material glowing;
  glowing.emissiveColor = {4.0f, 4.0f, 4.0f, 0.0f};
  drawShape(*scene, upload(square), Matrix4::identity(), glowing);
  context()->unbindTargets();

  const int nearX = kWidth / 2 + 8;  // background a few pixels right of the square
  const int y = kHeight / 2;
  for (bool bloom : {true, false}) {
    lighting.bloomEnabled = bloom;
    // The composite adds, so without a fresh clear the pass with bloom off would still hold the
    // light of the pass with bloom on.
    bindLit(0x00000000);
    context()->unbindTargets();
    render(lighting, context());
    const std::vector<float> lit = readFloats(scene->lit.get());
    if (bloom)
      EXPECT_GT(texelOf(lit, kWidth, nearX, y).x, 0.01f);
    else
      EXPECT_NEAR(texelOf(lit, kWidth, nearX, y).x, 0.0f, 1e-3f);
    EXPECT_NEAR(texelOf(lit, kWidth, 1, 1).x, 0.0f, 1e-3f);
  }
}

TEST_F(ImageLightingRendering, AGlowFarBrighterThanAnyMaterialsStaysBrightAndBounded) {
  ImageLighting lighting;
  lighting.init(context(), adapter(), currentScreen);
  Material glowing;
  glowing.emissiveColor = {30000.0f, 30000.0f, 30000.0f, 0.0f};
  fillWithWall(6.0f, glowing);
  bindLit(0x00000000);
  context()->unbindTargets();
  render(lighting, context());
  const std::vector<float> lit = readFloats(scene->lit.get());
  // The target started black, so each value is what one frame added and can be held directly
  // against the bound. The centre check afterwards rules out meeting that bound by losing the
  // highlight.
  for (float channel : lit) {
    ASSERT_TRUE(std::isfinite(channel));
    ASSERT_LE(channel, kLightingProgramBound);
  }
  EXPECT_GT(texelOf(lit, kWidth, kWidth / 2, kHeight / 2).x, kBrightHighlight);
}

TEST_F(ImageLightingRendering, StatesAndTruncatedHalfSizeTargets) {
  // The screen is shared, so its settings are put back as soon as init has read the odd size.
  // Integer halving drops the remainder: 1919 gives 959 and 1079 gives 539.
  const AppSettings saved = currentScreen->settings;
  currentScreen->settings.width = 1919;
  currentScreen->settings.height = 1079;
  ImageLighting lighting;
  lighting.init(context(), adapter(), currentScreen);
  currentScreen->settings = saved;
  for (GpuResource* target : {lighting.bloomTargetA.get(), lighting.bloomTargetB.get()}) {
    EXPECT_EQ(target->desc.width, 959);
    EXPECT_EQ(target->desc.height, 539);
    EXPECT_EQ(target->desc.format, kFormatRGBA16F);
  }
  EXPECT_EQ(lighting.bloomIntensity, 0.5f);
  EXPECT_EQ(lighting.bloomRadius, 50.0f);
  EXPECT_TRUE(lighting.bloomEnabled);

  // The pointer comparisons below work because equal descriptions yield the same state object.
  // Fields left at zero here are therefore checked too.
  RenderStateDesc blur{};
  blur.flags = 0x13;
  blur.depthFunction = 4;
  blur.frontStencil.function = 1;
  blur.backStencil.function = 1;
  EXPECT_EQ(lighting.blurVertical->renderState, adapter()->getRenderState(blur));
  EXPECT_EQ(lighting.blurHorizontal->renderState, adapter()->getRenderState(blur));
  fillWithWall(6.0f, Material{});
  render(lighting, context());
  RenderStateDesc composite = blur;
  composite.flags = 0x10;
  composite.colorBlend[0] = 0x1082;
  EXPECT_EQ(lighting.composite->renderState, adapter()->getRenderState(composite));
}

}  // namespace
