/*
 * Builds a fixed scene once, in the constructor, and draws it as one deferred frame: plates into
 * the G-buffer, point lights and image lighting into a half-float target, then sky and blended
 * dust on top. The later passes work with the depth that the plates leave behind, so the order
 * inside render() matters. picture() copies the lit target back to the CPU and converts it to
 * 8-bit pixels, so it has a finished frame to show only after render() has run.
 */
#include "tools/particlepreview/ParticlePreview.h"

#include "engine/Adapter.h"
#include "engine/Context.h"
#include "engine/Geometry.h"
#include "engine/GpuResource.h"
#include "engine/RenderTargetSet.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "toolkit/MatrixInverse.h"
#include "toolkit/PassSetup.h"
#include "toolkit/TextureCache.h"
#include "tools/headless/HalfFloat.h"
#include "toolkit/TextureReadback.h"
#include "tools/particlepreview/PlateField.h"
#include "tools/toolsupport/ToolError.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr std::int32_t kPlateCount = 700;
constexpr std::int32_t kDustCount = 1800;

// The sky cube holds display values already: the light is clamped, not curved (a NaN shows
// as black).
std::uint8_t display(float linear) {
  // std::clamp hands a NaN through, as its comparisons fail, and lround has no defined result for
  // one, so it is caught first. Otherwise 0.5 becomes 127.5 and rounds to 128, while 3.0 clamps to
  // 255.
  if (std::isnan(linear)) return 0;
  return static_cast<std::uint8_t>(std::lround(std::clamp(linear, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

ParticlePreview::ParticlePreview(Adapter* adapter, Screen* screen)
    : adapter_(adapter), width_(screen->settings.width), height_(screen->settings.height) {
  camera_.lookAt({-1.5f, 3.2f, -9.0f, 0.0f}, {0.5f, 0.2f, 4.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f});
  camera_.updateProjection(width_, height_);
  gBuffer_.create(adapter, width_, height_);
  // Kept as a member because render() first binds it as the plates' depth target, then hands it to
  // both lighting passes, then binds it again for the sky and dust.
  depth_ = createPassTexture(adapter, width_, height_, kFormatDepth24Stencil8, kResourceDepthStencil);
  // Half floats keep sums of light above 1 intact until display() clamps them.
  lit_ = createPassTexture(adapter, width_, height_, kFormatRGBA16F, kResourceRenderTarget);
  sky_.init(adapter);

  lights_.adapter = adapter;
  lights_.initPointLights();
  lights_.addPointLight({-4.5f, 1.6f, 2.5f, 1.0f}, {1.0f, 0.5f, 0.15f, 1.0f}, 9.0f, 120.0f, true);
  lights_.addPointLight({4.0f, 1.4f, 4.5f, 1.0f}, {0.2f, 0.65f, 1.0f, 1.0f}, 9.0f, 120.0f, true);
  lights_.addPointLight({0.5f, 1.8f, 10.0f, 1.0f}, {1.0f, 0.25f, 0.7f, 1.0f}, 11.0f, 160.0f, true);
  lights_.addPointLight({0.5f, 1.0f, -2.5f, 1.0f}, {1.0f, 0.9f, 0.75f, 1.0f}, 6.0f, 40.0f, true);
  imageLighting_.init(adapter->context.get(), adapter, screen);

  // Both spawns end in an update from camera_, so the camera has to be placed before them.
  spawnPlates();
  spawnDust();
}

// The body runs before the members are destroyed, so the programs and targets still exist at this
// point.
ParticlePreview::~ParticlePreview() { releaseTextures(); }

// The field is 22 by 22 units; with its origin at z = 0 it begins 5 units in front of the eye,
// which stands at z = -9.
void ParticlePreview::spawnPlates() {
  auto field = std::make_unique<PlaneEmitter>();
  field->minX = -11.0f;
  field->maxX = 11.0f;
  field->minZ = -4.0f;
  field->maxZ = 18.0f;
  ParticleSpawnParams params;
  params.colorA = {0.95f, 0.62f, 0.35f, 1.0f};
  params.colorB = {0.55f, 0.75f, 0.9f, 1.0f};
  params.sizeMin = 0.5f;
  params.sizeMax = 1.1f;
  params.life = 1.0f;
  params.maxCount = kPlateCount;
  plates_.origin = {0.0f, -1.0f, 0.0f, 1.0f};
  plates_.init(adapter_, params, 2, std::move(field), true);
  // init() has filled the list by now. The poses are changed before update() so that it works from
  // the final ones.
  for (Particle& plate : plates_.particles) {
    plate.orientation = randomPlateOrientation(0.6f);
    plate.position.y += randomUnit() * 0.4f;
  }
  plates_.update(camera_);
}

void ParticlePreview::spawnDust() {
  auto shell = std::make_unique<SphereEmitter>();
  shell->innerRadius = 3.0f;
  shell->outerRadius = 12.0f;
  ParticleSpawnParams params;
  params.colorA = {1.0f, 0.85f, 0.6f, 0.7f};
  params.colorB = {0.6f, 0.8f, 1.0f, 0.25f};
  params.sizeMin = 0.04f;
  params.sizeMax = 0.3f;
  params.life = 1.0f;
  params.maxCount = kDustCount;
  // The eye is about 14.2 units from this origin, outside the outer radius of 12, so the camera
  // looks into the shell from just beyond it.
  dust_.origin = {0.0f, 1.5f, 5.0f, 1.0f};
  // Blending depends on the order of drawing, unlike the plates, whose overlaps the depth buffer
  // settles.
  dust_.depthSorted = true;
  dust_.init(adapter_, params, 1, std::move(shell), true);
  dust_.update(camera_);
}

void ParticlePreview::render() {
  Context* context = adapter_->context.get();
  RenderTargetSet geometry(kClearColor | kClearDepthStencil, 0x00000000, gBuffer_.textures[0].get(), depth_.get(), 0);
  // The constructor takes one colour target; slots 1 to 3 are filled here so that a single draw
  // writes all four textures.
  for (int i = 1; i < 4; ++i) geometry.color[i] = gBuffer_.textures[i].get();
  context->bindTargets(geometry);
  plates_.renderer->draw(context, camera_, plates_.liveCount);
  // The lights read these textures next, and a texture should not be a bound target while it is
  // sampled.
  context->unbindTargets();

  context->bindTargets(RenderTargetSet(kClearColor, 0x00000000, lit_.get(), nullptr, 0));
  lights_.renderPointLights(context, gBuffer_, depth_.get(), camera_);
  context->unbindTargets();
  Matrix4 viewProjection;
  camera_.viewProjection(viewProjection);
  imageLighting_.render(context, depth_.get(), lit_.get(), sky_.texture, inverse(viewProjection), camera_.basis(),
                        camera_.eye, gBuffer_);

  // The sky fills what the plates left at the far plane; the dust is tested against both.
  context->bindTargets(RenderTargetSet(0, 0, lit_.get(), depth_.get(), 0));
  // The bind above clears nothing, which keeps the light and depth gathered so far. The sky goes
  // first because the dust blends with what is already in the target.
  sky_.draw(context, camera_);
  dust_.renderer->draw(context, camera_, dust_.liveCount);
  context->unbindTargets();
}

datagen::RgbaImage ParticlePreview::picture() const {
  TextureReadback readback(adapter_, lit_.get());
  datagen::RgbaImage image(static_cast<int>(readback.width()), static_cast<int>(readback.height()));
  const bool read = readback.read([&](UINT y, const std::uint8_t* texels) {
    const auto* row = reinterpret_cast<const std::uint16_t*>(texels);
    for (int x = 0; x < image.width; ++x) {
      std::uint8_t* pixel = image.at(x, static_cast<int>(y));
      // A texel is four 16-bit halves, so texel 2, channel 1 is value 9 of the row.
      for (int c = 0; c < 3; ++c) pixel[c] = display(halfToFloat(row[x * 4 + c]));
      pixel[3] = 255;
    }
  });
  if (!read) datagen::toolFailure("cannot read the lit target back");
  return image;
}
