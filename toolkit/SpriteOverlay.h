#pragma once
// Named screen images drawn over the finished frame in name order, each with its own timed
// fade. One process-wide instance; images are authored for a 1080-pixel-high screen and scale
// with the screen height.

#include "engine/Matrix4.h"
#include "toolkit/Sprite.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

class Adapter;
class Context;
class Geometry;
class Screen;
class Shader;

// Pixel coordinates (origin top-left, y down) of a width by height screen to clip space.
Matrix4 spriteProjection(std::int32_t width, std::int32_t height);

// Places the unit quad for the sprite's image of imageWidth by imageHeight on a screen of
// screenWidth by screenHeight: scaled by screenHeight / 1080, its pivot at (x, y).
Matrix4 spriteWorld(const Sprite& sprite, std::int32_t imageWidth, std::int32_t imageHeight,
                    std::int32_t screenWidth, std::int32_t screenHeight);

class SpriteOverlay {
public:
  // The process-wide overlay, created empty on first use and destroyed at process exit.
  static SpriteOverlay& instance();

  SpriteOverlay();
  ~SpriteOverlay();
  SpriteOverlay(const SpriteOverlay&) = delete;
  SpriteOverlay& operator=(const SpriteOverlay&) = delete;

  // The quad, the "sprite" program with its alpha-blended state, and the projection for the
  // screen's size. Once.
  void init(Adapter* adapter, Screen* screen);

  // The sprite of that image name; a new one (image "data//textures//" + name) when there is
  // none, else the existing one with its position and anchor unchanged.
  Sprite* add(Adapter* adapter, const char* name, std::int32_t x, std::int32_t y, SpriteAnchor anchor);

  // The "greetings.png" sprite, or null.
  Sprite* findGreetings();

  // Fades and draws every sprite at music time t into the bound targets.
  void draw(Context* context, float t);
  void drawSprite(Context* context, const Sprite& sprite);

  std::map<std::string, std::unique_ptr<Sprite>> sprites;
  std::unique_ptr<Geometry> quad;
  std::unique_ptr<Shader> shader;
  Matrix4 projection;
  std::int32_t width = 0;
  std::int32_t height = 0;
};
