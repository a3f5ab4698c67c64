/*
 * Works out which image pixel sits on a sprite's position and steps its fade. The constructor
 * fixes the pivot from the image size; advanceFade then changes alpha frame by frame and tells the
 * caller whether to draw.
 */
#include "toolkit/Sprite.h"

#include "engine/GpuResource.h"
#include "engine/Log.h"

#include <algorithm>

SpritePivot spritePivot(SpriteAnchor anchor, std::int32_t width, std::int32_t height) {
  switch (anchor) {
    case SpriteAnchorCentre:
      // The cast drops the fraction: a width of 5 gives a pivot of 2.
      return {static_cast<std::int32_t>(static_cast<float>(width) * 0.5f),
              static_cast<std::int32_t>(static_cast<float>(height) * 0.5f)};
    case SpriteAnchorBottomRight:
      return {width, 0};
    case SpriteAnchorTopRight:
      return {width, height};
    case SpriteAnchorTopLeft:
      return {0, height};
  }
  return {};
}

Sprite::Sprite(GpuResource* image, std::int32_t x, std::int32_t y, SpriteAnchor anchor)
    : x(static_cast<float>(x)), y(static_cast<float>(y)), image(image) {
  KX_CHECK(image != nullptr, "sprite without an image");
  const SpritePivot pivot = spritePivot(anchor, image->desc.width, image->desc.height);
  pivotX = pivot.x;
  pivotY = pivot.y;
}

bool Sprite::advanceFade(float t, float dt) {
  // With the fade fields still at -1 the test reads t < -1 or t > -2, which holds for every time,
  // so an untimed sprite is not drawn.
  if (t < fadeInStart || t > fadeOutStart + fadeOutSpeed) return false;
  if (fadeInStart > 0.0f && fadeInStart <= t && t < fadeOutStart) {
    // With fadeInSpeed 2 and dt 0.25 alpha gains 0.5 a frame; the clamp keeps the last step from
    // passing 1.
    alpha = std::min(alpha + dt * fadeInSpeed, 1.0f);
  } else if (fadeOutStart > 0.0f && t >= fadeOutStart) {
    alpha = std::max(alpha - fadeOutSpeed * dt, 0.0f);
  }
  return true;
}
