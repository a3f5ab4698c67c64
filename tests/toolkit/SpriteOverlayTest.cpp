/*
 * Checks the overlay's arithmetic without a graphics device: where a sprite lands on screen, how
 * its alpha moves over time, and how names are looked up. Placement pushes the corners of the unit
 * quad through the sprite's world matrix and compares the resulting pixel rectangle. Fades are
 * stepped frame by frame as a running program would do it, while the moments of change are
 * recorded. Images are bare descriptions of a size, which is enough because no texels are touched.
 */
#include "toolkit/SpriteOverlay.h"

#include "engine/GpuResource.h"
#include "toolkit/TextureCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// An image of the given size that needs no device: the overlay reads only its size.
std::unique_ptr<GpuResource> imageOfSize(std::int32_t width, std::int32_t height) {
  GpuResourceDesc desc{};
  desc.flags = kResourceTexture | kResourceShaderRead;
  desc.format = kFormatRGBA8;
  desc.creationFlags = kCreateWrapExisting;
  desc.width = width;
  desc.height = height;
  return std::make_unique<GpuResource>(nullptr, desc);
}

struct Rect {
  float left, top, right, bottom;
};

// The screen pixels the unit quad covers after the sprite's world matrix.
Rect coveredPixels(const Sprite& sprite, std::int32_t screenWidth, std::int32_t screenHeight) {
  const Matrix4 world =
      spriteWorld(sprite, sprite.image->desc.width, sprite.image->desc.height, screenWidth, screenHeight);
  // The quad spans x 0 to 1 and y -1 to 0, so its origin is the bottom-left corner of the picture
  // on screen. Vectors are rows multiplied from the left, and w = 1 lets the translation take
  // part.
  const Vector4 topLeft = Vector4{0, -1, 0, 1} * world;
  const Vector4 bottomRight = Vector4{1, 0, 0, 1} * world;
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

struct PlacementCase {
  const char* what;
  std::int32_t screenWidth, screenHeight;
  std::int32_t imageWidth, imageHeight;
  // The anchor point in screen pixels. It is not scaled with the screen height; only the image
  // around it is.
  std::int32_t x, y;
  SpriteAnchor anchor;
  Rect expected;
};

// Images scale by screen height / 1080, and width plays no part. On 720 lines a width of 400
// becomes 400 * 2 / 3 = 266.67, so a right edge at 1184 puts the left one at 917.33. The 1079-wide
// image has its pivot at 539, leaving 539 pixels to the left of the point and 540 to the right.
const PlacementCase kPlacements[] = {
    {"1080 lines: pixel size, bottom-right at the point", 1920, 1080, 400, 200, 1824, 1024, SpriteAnchorBottomRight,
     {1424, 824, 1824, 1024}},
    {"720 lines: two thirds, the corner stays put", 1280, 720, 400, 200, 1184, 664, SpriteAnchorBottomRight,
     {1184 - 800 / 3.0f, 664 - 400 / 3.0f, 1184, 664}},
    {"top-right corner", 1920, 1080, 400, 200, 1824, 64, SpriteAnchorTopRight, {1424, 64, 1824, 264}},
    {"top-left corner", 1920, 1080, 640, 300, 32, 1016, SpriteAnchorTopLeft, {32, 1016, 672, 1316}},
    {"centre of an odd-sized image, truncated pivot", 1920, 1080, 1079, 292, 960, 540, SpriteAnchorCentre,
     {960 - 539, 540 - 146, 960 + 540, 540 + 146}},
    {"centre on 720 lines", 1280, 720, 1079, 292, 640, 360, SpriteAnchorCentre,
     {640 - 539 * 2 / 3.0f, 360 - 146 * 2 / 3.0f, 640 + 540 * 2 / 3.0f, 360 + 146 * 2 / 3.0f}},
    {"4:3 screen scales with the height", 1024, 768, 300, 150, 512, 384, SpriteAnchorCentre,
     {512 - 150 * 768 / 1080.0f, 384 - 75 * 768 / 1080.0f, 512 + 150 * 768 / 1080.0f, 384 + 75 * 768 / 1080.0f}},
};

TEST(SpritePlacement, CoversThePixelsOfItsAnchorAndScale) {
  for (const PlacementCase& c : kPlacements) {
    // Names the table row in a failure message, since the rows share the same assertions.
    SCOPED_TRACE(c.what);
    const auto image = imageOfSize(c.imageWidth, c.imageHeight);
    const Sprite sprite(image.get(), c.x, c.y, c.anchor);
    const Rect covered = coveredPixels(sprite, c.screenWidth, c.screenHeight);
    // Scales such as 2 / 3 have no exact float value, hence a tolerance of a hundredth of a pixel.
    EXPECT_NEAR(covered.left, c.expected.left, 0.01f);
    EXPECT_NEAR(covered.top, c.expected.top, 0.01f);
    EXPECT_NEAR(covered.right, c.expected.right, 0.01f);
    EXPECT_NEAR(covered.bottom, c.expected.bottom, 0.01f);
  }
}

TEST(SpritePlacement, PivotFollowsTheAnchorTable) {
  // Odd sizes truncate: 401 / 2 = 200 and 201 / 2 = 100.
  EXPECT_EQ(spritePivot(SpriteAnchorCentre, 401, 201).x, 200);
  EXPECT_EQ(spritePivot(SpriteAnchorCentre, 401, 201).y, 100);
  EXPECT_EQ(spritePivot(SpriteAnchorBottomRight, 400, 200).x, 400);
  // Pivot y is measured upwards from the bottom edge of the image, so bottom anchors give 0 and
  // top anchors give the full height.
  EXPECT_EQ(spritePivot(SpriteAnchorBottomRight, 400, 200).y, 0);
  EXPECT_EQ(spritePivot(SpriteAnchorTopRight, 400, 200).y, 200);
  EXPECT_EQ(spritePivot(SpriteAnchorTopLeft, 400, 200).x, 0);
  EXPECT_EQ(spritePivot(SpriteAnchorTopLeft, 400, 200).y, 200);
  // Outside the table the pivot is the quad's origin.
  EXPECT_EQ(spritePivot(static_cast<SpriteAnchor>(7), 400, 200).x, 0);
  EXPECT_EQ(spritePivot(static_cast<SpriteAnchor>(7), 400, 200).y, 0);
}

TEST(SpritePlacement, ProjectionMapsTheScreenToClipSpace) {
  // Screen y grows downwards and clip y upwards, so the projection flips it: row 0 maps to 1, row
  // 360 to 0 and row 720 to -1.
  const Matrix4 projection = spriteProjection(1280, 720);
  const Vector4 topLeft = Vector4{0, 0, 0, 1} * projection;
  const Vector4 bottomRight = Vector4{1280, 720, 0, 1} * projection;
  EXPECT_FLOAT_EQ(topLeft.x, -1.0f);
  EXPECT_FLOAT_EQ(topLeft.y, 1.0f);
  EXPECT_FLOAT_EQ(bottomRight.x, 1.0f);
  EXPECT_FLOAT_EQ(bottomRight.y, -1.0f);
  EXPECT_FLOAT_EQ(topLeft.w, 1.0f);
}

class SpriteFade : public testing::Test {
protected:
  // Below this the overlay does not draw a sprite; rounding may leave alpha just above 0.
  static constexpr float kInvisible = 0.00001f;

  // Steps from t = 0 at 60 frames per second; records when alpha reaches 1, when it first falls
  // below 1, when it is invisible again, and the first and last frames the sprite is drawn.
  struct Trace {
    // -1 means the event has not happened. Frame times start at 0, so a recorded time cannot be
    // mistaken for it.
    float fullAt = -1, fallingAt = -1, goneAt = -1, firstDrawn = -1, lastDrawn = -1;
  };

  Trace run(Sprite& sprite, float until) {
    Trace trace;
    const float dt = 1.0f / 60.0f;
    for (int frame = 0; frame * dt <= until; ++frame) {
      // Time is computed from the frame number rather than summed up, so rounding errors do not
      // build up over a long run.
      const float t = static_cast<float>(frame) * dt;
      // One call both moves alpha by the frame step and tells whether the sprite is drawn in this
      // frame.
      const bool drawn = sprite.advanceFade(t, dt);
      if (drawn && trace.firstDrawn < 0) trace.firstDrawn = t;
      if (drawn) trace.lastDrawn = t;
      if (sprite.alpha >= 1.0f && trace.fullAt < 0) trace.fullAt = t;
      // Alpha is also below 1 during the fade-in, so a fall only counts once the full value has
      // been seen. In the same way, the next check waits for the fall, because alpha starts at 0.
      if (trace.fullAt >= 0 && sprite.alpha < 1.0f && trace.fallingAt < 0) trace.fallingAt = t;
      if (trace.fallingAt >= 0 && sprite.alpha <= kInvisible && trace.goneAt < 0) trace.goneAt = t;
    }
    return trace;
  }

  // Sprites built in the tests keep a plain pointer to this image, which therefore has to outlive
  // them.
  std::unique_ptr<GpuResource> image = imageOfSize(16, 16);
};

TEST_F(SpriteFade, RisesForASecondHoldsThenFallsForASecond) {
  Sprite sprite(image.get(), 0, 0, SpriteAnchorCentre);
  sprite.fadeInStart = 10.0f;
  sprite.fadeOutStart = 14.0f;
  sprite.fadeInSpeed = 1.0f;
  sprite.fadeOutSpeed = 1.0f;
  const Trace trace = run(sprite, 20.0f);
  // The window runs from 10 to 14 + 1 = 15. Alpha gains 1/60 a frame, so it is full after about 60
  // frames, at 11, and gone 60 frames after 14. Where rounding of the summed steps can cost an
  // extra frame, the tolerance is two frames instead of one.
  EXPECT_NEAR(trace.firstDrawn, 10.0f, 1.0f / 60.0f);
  EXPECT_NEAR(trace.fullAt, 11.0f, 2.0f / 60.0f);
  EXPECT_NEAR(trace.fallingAt, 14.0f, 1.0f / 60.0f);
  EXPECT_NEAR(trace.goneAt, 15.0f, 2.0f / 60.0f);
  EXPECT_NEAR(trace.lastDrawn, 15.0f, 1.0f / 60.0f);
  EXPECT_LE(trace.lastDrawn, 15.0f);
}

TEST_F(SpriteFade, AlphaIntegratesFrameStepsRatherThanFollowingTime) {
  Sprite sprite(image.get(), 0, 0, SpriteAnchorCentre);
  sprite.fadeInStart = 10.0f;
  sprite.fadeOutStart = 14.0f;
  sprite.fadeInSpeed = 1.0f;
  sprite.fadeOutSpeed = 1.0f;
  // One long frame inside the fade-in: alpha moves by the step, whatever t says.
  EXPECT_TRUE(sprite.advanceFade(13.0f, 0.25f));
  // 0 + 1 * 0.25 = 0.25, although by the clock the fade-in would have been complete since 11.
  EXPECT_FLOAT_EQ(sprite.alpha, 0.25f);
  EXPECT_TRUE(sprite.advanceFade(14.5f, 0.1f));
  // 0.25 - 1 * 0.1 = 0.15, while a curve over time would give 0.5 at 14.5.
  EXPECT_FLOAT_EQ(sprite.alpha, 0.15f);
  // Outside the window alpha is left alone and the sprite is skipped.
  EXPECT_FALSE(sprite.advanceFade(15.01f, 0.1f));
  EXPECT_FLOAT_EQ(sprite.alpha, 0.15f);
  EXPECT_FALSE(sprite.advanceFade(9.99f, 0.1f));
}

TEST_F(SpriteFade, AnUntimedSpriteIsNeverDrawn) {
  Sprite sprite(image.get(), 0, 0, SpriteAnchorCentre);
  EXPECT_EQ(sprite.alpha, 0.0f);
  // Frame times are all later than -1, yet an untouched start must not count as a fade-in that has
  // begun.
  EXPECT_EQ(sprite.fadeInStart, -1.0f);
  const Trace trace = run(sprite, 5.0f);
  EXPECT_LT(trace.firstDrawn, 0.0f);
  EXPECT_EQ(sprite.alpha, 0.0f);
}

TEST(SpriteOverlayAdd, AnExistingNameKeepsItsSpriteAndLoadsNothing) {
  SpriteOverlay overlay;
  const auto image = imageOfSize(32, 32);
  auto owned = std::make_unique<Sprite>(image.get(), 10, 20, SpriteAnchorTopLeft);
  // Taken before the move, which leaves the unique_ptr null.
  Sprite* existing = owned.get();
  overlay.sprites.emplace("card.png", std::move(owned));
  // The cache is global and may hold entries from other tests, so its size is compared with this
  // value and not with 0.
  const std::size_t cached = textureCache.size();
  // No such file exists: a load would end the test.
  Sprite* again = overlay.add(nullptr, "card.png", 500, 600, SpriteAnchorCentre);
  EXPECT_EQ(again, existing);
  EXPECT_EQ(again->image, image.get());
  EXPECT_EQ(again->x, 10.0f);
  EXPECT_EQ(again->y, 20.0f);
  // The top-left anchor on an image 32 high gives 32. A pivot recomputed for the centre anchor
  // would be 16.
  EXPECT_EQ(again->pivotY, 32);
  EXPECT_EQ(textureCache.size(), cached);
}

TEST(SpriteOverlayAdd, FindsTheGreetingsByName) {
  SpriteOverlay overlay;
  EXPECT_EQ(overlay.findGreetings(), nullptr);
  const auto image = imageOfSize(8, 8);
  // One letter short of the real name: the lookup has to match the whole name, not a prefix.
  overlay.sprites.emplace("greetings.pn", std::make_unique<Sprite>(image.get(), 0, 0, SpriteAnchorTopLeft));
  EXPECT_EQ(overlay.findGreetings(), nullptr);
  overlay.sprites.emplace("greetings.png", std::make_unique<Sprite>(image.get(), 0, 0, SpriteAnchorTopLeft));
  EXPECT_EQ(overlay.findGreetings(), overlay.sprites.at("greetings.png").get());
}

}  // namespace
