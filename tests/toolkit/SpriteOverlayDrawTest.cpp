/*
 * Draws overlay sprites into a small target and checks single pixels for place, orientation,
 * blending, order and fade window. Tests put sprites straight into the overlay's map through
 * place, or load one with add, then draw inside render, which clears the target, runs the given
 * drawing and reads the pixels back. The fixture owns the generated images, while the sprites
 * point at them.
 */
#include "toolkit/SpriteOverlay.h"

#include "engine/Context.h"
#include "engine/RenderTargetSet.h"
#include "engine/Subsystem.h"
#include "engine/Timer.h"
#include "platform/WicImaging.h"
#include "tests/engine/ScreenFixture.h"
#include "toolkit/PassSetup.h"
#include "toolkit/TextureCache.h"

#include <memory>

namespace {

// In read-back order 0xAABBGGRR, so red sits in the lowest byte. The clear colour in render is
// packed the other way round.
constexpr std::uint32_t kRed = 0xFF0000FF;
constexpr std::uint32_t kGreen = 0xFF00FF00;
constexpr std::uint32_t kBlue = 0xFFFF0000;

// The overlay on the fixture's 64 x 48 screen, drawing into a target of the same size: images
// show at 48 / 1080 of their size.
class SpriteOverlayDraw : public ScreenTest {
protected:
  void SetUp() override {
    kestrix::Subsystem::setGlobalLevel(0x7f);
    overlay.init(adapter(), currentScreen);
    for (auto [slot, flags, format] : {std::tuple{&colour, kResourceRenderTarget, kFormatRGBA8},
                                       std::tuple{&depth, kResourceDepthStencil, kFormatDepth24Stencil8}}) {
      *slot = createPassTexture(adapter(), kWidth, kHeight, format, flags);
    }
  }

  void TearDown() override {
    releaseTextures();
    kestrix::Subsystem::setGlobalLevel(0);
  }

  // A 540 x 540 image (24 x 24 on screen): its top half one colour, its bottom half another.
  GpuResource* image(std::uint32_t top, std::uint32_t bottom) {
    // 540 * 48 / 1080 = 24 pixels on screen, with the colour change after 12.
    constexpr int kSize = 540;
    std::vector<std::uint32_t> pixels(kSize * kSize);
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) pixels[y * kSize + x] = y < kSize / 2 ? top : bottom;
    GpuResourceDesc desc{};
    desc.flags = kResourceTexture | kResourceShaderRead | kResourceUsageImmutable;
    desc.format = kFormatRGBA8;
    desc.width = kSize;
    desc.height = kSize;
    // The vector keeps the image alive for the whole test, since callers get only a plain pointer.
    images.push_back(std::make_unique<GpuResource>(adapter(), desc, pixels.data(), pixels.size() * 4));
    return images.back().get();
  }

  Sprite* place(const char* name, GpuResource* picture, int x, int y) {
    auto sprite = std::make_unique<Sprite>(picture, x, y, SpriteAnchorTopLeft);
    // emplace does not replace: a name that is already taken returns the earlier sprite and drops
    // the new one.
    return overlay.sprites.emplace(name, std::move(sprite)).first->second.get();
  }

  // Clears to black, runs the drawing, and reads the target back.
  template <class Draw>
  std::vector<std::uint32_t> render(Draw draw) {
    Context* context = adapter()->context.get();
    context->bindTargets(RenderTargetSet(kClearColor | kClearDepthStencil, 0x000000FF, colour.get(), depth.get(), 0));
    draw(context);
    context->unbindTargets();
    return readPixels(colour.get());
  }

  static std::uint32_t at(const std::vector<std::uint32_t>& pixels, int x, int y) {
    return pixels[y * kWidth + x] & 0xFFFFFF;
  }

  SpriteOverlay overlay;
  std::unique_ptr<GpuResource> colour, depth;
  std::vector<std::unique_ptr<GpuResource>> images;
};

TEST_F(SpriteOverlayDraw, DrawsTheImageUprightAtItsScaledPlace) {
  Sprite* sprite = place("card.png", image(kRed, kBlue), 8, 8);
  sprite->alpha = 1.0f;
  const auto pixels = render([&](Context* context) { overlay.drawSprite(context, *sprite); });
  // Covers x 8..32 and y 8..32, the image's top row at the top.
  EXPECT_EQ(at(pixels, 10, 10), kRed & 0xFFFFFF);
  // The colours meet at y = 8 + 12 = 20, so rows 18 and 22 lie two pixels either side of the
  // change.
  EXPECT_EQ(at(pixels, 30, 18), kRed & 0xFFFFFF);
  EXPECT_EQ(at(pixels, 10, 30), kBlue & 0xFFFFFF);
  EXPECT_EQ(at(pixels, 30, 22), kBlue & 0xFFFFFF);
  // Points two pixels outside each edge, and two opposite corners of the target, must keep the
  // clear colour.
  for (auto [x, y] : {std::pair{6, 10}, {34, 10}, {10, 6}, {10, 34}, {0, 0}, {63, 47}})
    EXPECT_EQ(at(pixels, x, y), 0u) << x << "," << y;
}

TEST_F(SpriteOverlayDraw, AlphaBlendsTheImageByItsFade) {
  Sprite* sprite = place("card.png", image(kRed, kRed), 8, 8);
  // Over black, half alpha gives a red of about 0x80 and a quarter about 0x40; the bounds leave
  // 0x10 or so on either side. An alpha close to zero must leave no trace.
  for (auto [alpha, low, high] : {std::tuple{0.5f, 0x70u, 0x90u}, {0.25f, 0x30u, 0x50u}, {0.000001f, 0u, 0u}}) {
    sprite->alpha = alpha;
    const auto pixels = render([&](Context* context) { overlay.drawSprite(context, *sprite); });
    const std::uint32_t red = at(pixels, 20, 20) & 0xFF;
    EXPECT_GE(red, low) << alpha;
    EXPECT_LE(red, high) << alpha;
  }
}

TEST_F(SpriteOverlayDraw, LaterNamesAreDrawnOnTop) {
  // Added out of name order, both fully faded in and inside their windows.
  for (auto [name, color] : {std::pair{"b.png", kRed}, {"a.png", kGreen}}) {
    Sprite* sprite = place(name, image(color, color), 8, 8);
    sprite->alpha = 1.0f;
    sprite->fadeInStart = 1.0f;
    sprite->fadeOutStart = 10.0f;
    sprite->fadeInSpeed = 1.0f;
    sprite->fadeOutSpeed = 1.0f;
  }
  // With no frame time passing, the alpha set above should not move during the draws.
  globalTimer.delta = 0.0;
  // The fade-in runs from 1 to 2 and the fade-out from 10 to 11, so 5 is well inside the window
  // and 11.5 is past it.
  const auto inside = render([&](Context* context) { overlay.draw(context, 5.0f); });
  EXPECT_EQ(at(inside, 20, 20), kRed & 0xFFFFFF);
  // Past fade-out start plus its speed nothing is drawn.
  const auto after = render([&](Context* context) { overlay.draw(context, 11.5f); });
  EXPECT_EQ(at(after, 20, 20), 0u);
}

TEST_F(SpriteOverlayDraw, AddsACardFromTheTexturesFolderOnce) {
  // WIC is reached through COM, which has to be initialised on this thread before the image is
  // decoded.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  Sprite* card = overlay.add(adapter(), "durnel.png", kWidth / 2, kHeight / 2, SpriteAnchorCentre);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->image->desc.width, 1079);
  // Half of 1079 in integer division, as the centre anchor puts the pivot in the middle of the
  // image.
  EXPECT_EQ(card->pivotX, 539);
  EXPECT_EQ(card->pivotY, 146);
  EXPECT_EQ(card->alpha, 0.0f);
  EXPECT_EQ(card->fadeOutSpeed, -1.0f);
  // Adding the same name again returns the existing sprite and ignores the new position and
  // anchor, so x is still 32 below.
  EXPECT_EQ(overlay.add(adapter(), "durnel.png", 0, 0, SpriteAnchorTopLeft), card);
  EXPECT_EQ(card->x, static_cast<float>(kWidth / 2));
  // A newly added card starts at alpha 0 and would not be visible.
  card->alpha = 1.0f;
  const auto pixels = render([&](Context* context) { overlay.drawSprite(context, *card); });
  int lit = 0;
  for (std::uint32_t p : pixels) lit += (p & 0xFFFFFF) != 0;
  // The card is about 48 pixels wide on screen and centred, so some of it must show; its exact
  // pixels are not checked.
  EXPECT_GT(lit, 0);
}

}  // namespace
