/*
 * Draws fading images as scaled copies of one unit quad. init builds the quad, the program and the
 * projection, add registers sprites by image name, and draw steps each fade and then draws the
 * sprites that are active. All sprites share one shader and its constant buffer, so texture,
 * matrix and fade are written again before every draw call. init has to come before draw.
 */
#include "toolkit/SpriteOverlay.h"

#include "engine/Adapter.h"
#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/DrawCall.h"
#include "engine/Geometry.h"
#include "engine/GpuResource.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/Timer.h"
#include "toolkit/MeshBuilder.h"
#include "toolkit/PassSetup.h"
#include "toolkit/TextureCache.h"

namespace {

constexpr float kAuthoredHeight = 1080.0f;
// Sprites at or below this opacity are not drawn.
constexpr float kVisibleAlpha = 0.00001f;

}  // namespace

// Translation sits in row 3, so points are row vectors multiplied from the left. At 1920 by 1080,
// x = 1920 maps to 1920 * 2 / 1920 - 1 = 1, and y = 1080 maps to 1080 * -2 / 1080 + 1 = -1.
Matrix4 spriteProjection(std::int32_t width, std::int32_t height) {
  Matrix4 m;
  m.m[0][0] = 2.0f / static_cast<float>(width);
  m.m[1][1] = -2.0f / static_cast<float>(height);
  m.m[2][2] = -0.01f;
  m.m[3][0] = -1.0f;
  m.m[3][1] = 1.0f;
  m.m[3][3] = 1.0f;
  return m;
}

Matrix4 spriteWorld(const Sprite& sprite, std::int32_t imageWidth, std::int32_t imageHeight,
                    std::int32_t screenWidth, std::int32_t screenHeight) {
  const float w = static_cast<float>(screenWidth);
  const float h = static_cast<float>(screenHeight);
  // The horizontal factor is written through the aspect ratio; it equals h / 1080 up to rounding.
  const float e = 1.7777778f / (w / h) * (w / 1920.0f);
  // On a 2560 by 1440 screen both factors are about 1.333, so a 300 by 150 image covers 400 by 200
  // pixels.
  const float heightScale = h / kAuthoredHeight;
  Matrix4 world = Matrix4::scaling(static_cast<float>(imageWidth) * e, static_cast<float>(imageHeight) * heightScale,
                                   1.0f);
  // The pivot is scaled like the image, while sprite.x and sprite.y are used as screen pixels
  // without scaling.
  world.m[3][0] = sprite.x - static_cast<float>(sprite.pivotX) * e;
  // The offset is added because the quad runs upward, towards smaller y. At scale 1, y = 50 with a
  // pivotY of 100 starts the quad at row 150, and a 100-pixel-high image then has its top at row
  // 50.
  world.m[3][1] = sprite.y + static_cast<float>(sprite.pivotY) * heightScale;
  return world;
}

SpriteOverlay& SpriteOverlay::instance() {
  static SpriteOverlay overlay;
  return overlay;
}

SpriteOverlay::SpriteOverlay() = default;

SpriteOverlay::~SpriteOverlay() = default;

void SpriteOverlay::init(Adapter* adapter, Screen* screen) {
  MeshBuilder builder;
  // A unit quad from the origin to the right and up, sized for each sprite by the scaling in
  // spriteWorld.
  builder.addQuad({0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -1.0f, 0.0f, 0.0f});
  quad = std::make_unique<Geometry>(adapter);
  builder.upload(*quad, kResourceUsageImmutable);
  quad->setFormat(adapter->defaultFormats[0].get(), kGeometryTriangles | kGeometryIndex16);
  quad->finalize();

  shader = loadPassProgram(adapter, "sprite", "mainVS", "mainPS");
  shader->renderState = adapter->getRenderState(passRenderStateDesc(0, kBlendAlpha));

  // The size is copied once, and the projection and every later spriteWorld call must use the same
  // pair to agree.
  width = screen->settings.width;
  height = screen->settings.height;
  projection = spriteProjection(width, height);
}

Sprite* SpriteOverlay::add(Adapter* adapter, const char* name, std::int32_t x, std::int32_t y, SpriteAnchor anchor) {
  auto found = sprites.find(name);
  // Returning here leaves the image unloaded and the sprite's running fade untouched.
  if (found != sprites.end()) return found->second.get();
  auto sprite = std::make_unique<Sprite>(loadImageTexture(adapter, name), x, y, anchor);
  return sprites.emplace(name, std::move(sprite)).first->second.get();
}

Sprite* SpriteOverlay::findGreetings() {
  auto found = sprites.find("greetings.png");
  return found == sprites.end() ? nullptr : found->second.get();
}

void SpriteOverlay::draw(Context* context, float t) {
  const auto dt = static_cast<float>(globalTimer.delta);
  for (auto& [name, sprite] : sprites) {
    // The fade advances before the opacity test in drawSprite, so a sprite starting at alpha 0 can
    // rise into view.
    if (sprite->advanceFade(t, dt)) drawSprite(context, *sprite);
  }
}

void SpriteOverlay::drawSprite(Context* context, const Sprite& sprite) {
  if (sprite.alpha <= kVisibleAlpha) return;
  SamplerDesc sampler{};
  sampler.code = kSamplerBilinearWrap;
  sampler.minLod = -1e-37f;
  sampler.maxLod = 1e37f;
  sampler.maxAnisotropy = 8;
  shader->setTexture(0, sprite.image, shader->adapter->getSamplerState(sampler));

  ConstantBuffer* constants = shader->constantBuffers[0].get();
  KX_CHECK(constants != nullptr, "sprite program without constant buffer 0");
  const Matrix4 world = spriteWorld(sprite, sprite.image->desc.width, sprite.image->desc.height, width, height);
  constants->map();
  // World comes first: row vectors go from quad to pixels, then from pixels to clip space.
  constants->setMatrix("gWorldViewProj", world * projection);
  constants->setVariable("gFade", sprite.alpha);
  constants->unmap();

  DrawCall call;
  call.shader = shader.get();
  call.geometry = quad.get();
  context->draw(call);
}
