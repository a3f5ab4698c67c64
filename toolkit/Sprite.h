#pragma once
// One overlay image: where it sits on the screen, which of its points sits there, and its
// timed fade.

#include <cstdint>

class GpuResource;

// The point of the image placed at the sprite's (x, y).
enum SpriteAnchor : std::int32_t {
  SpriteAnchorCentre = 0,
  SpriteAnchorBottomRight = 1,
  SpriteAnchorTopRight = 2,
  SpriteAnchorTopLeft = 3,
};

struct SpritePivot {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The pivot in image pixels for an image of width by height; the quad runs upward from the
// pivot row, so (W, 0) is the bottom-right corner. Other anchors give (0, 0).
SpritePivot spritePivot(SpriteAnchor anchor, std::int32_t width, std::int32_t height);

class Sprite {
public:
  // Invisible (alpha 0) and untimed (fade fields -1) until the caller sets the fade.
  Sprite(GpuResource* image, std::int32_t x, std::int32_t y, SpriteAnchor anchor);

  // One frame of the fade at time t with frame step dt: alpha rises at fadeInSpeed per second
  // from fadeInStart until fadeOutStart, then falls at fadeOutSpeed. False, leaving alpha as
  // it is, when t is before fadeInStart or after fadeOutStart + fadeOutSpeed: then the sprite
  // is not drawn.
  bool advanceFade(float t, float dt);

  float x;
  float y;
  float alpha = 0.0f;
  float fadeInStart = -1.0f;
  float fadeOutStart = -1.0f;
  float fadeInSpeed = -1.0f;
  float fadeOutSpeed = -1.0f;
  GpuResource* image;  // owned by the texture cache
  std::int32_t pivotX = 0;
  std::int32_t pivotY = 0;
};
