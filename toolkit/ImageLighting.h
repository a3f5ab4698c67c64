#pragma once
// The last lighting step of a scene: image-based lighting from an environment cube and a BRDF
// lookup table computed once at set-up, plus the emissive colour of the G-buffer and its bloom
// (a separable blur at half size), added in one full-screen pass onto the scene's lit target.

#include "engine/GpuResource.h"
#include "engine/Matrix4.h"
#include "engine/ScreenTargets.h"
#include "engine/Shader.h"
#include "engine/Vector4.h"

#include <memory>

class Adapter;
class Context;
class GBuffer;
class Screen;

class ImageLighting {
public:
  ImageLighting() = default;
  // A table drawn here and not yet copied is drawn again by the next init.
  ~ImageLighting();
  ImageLighting(const ImageLighting&) = delete;
  ImageLighting& operator=(const ImageLighting&) = delete;

  // Draws the 512 x 512 lookup table with "prefilter_pbr", loads the composite and the two blur
  // passes of "imageLighting" and creates the bloom targets at half the screen size (truncated).
  // The table is drawn once per process: inits after the first, with the same "prefilter_pbr"
  // stages, give their own lookup texture the texels the first one drew.
  void init(Context* context, Adapter* adapter, Screen* screen);
  // bloomTargetA and bloomTargetB.
  static constexpr ScreenTargets kScreenTargets{kFormatRGBA16F, 2, kHalfSize};

  // Lets the next init draw the table again.
  static void forgetLookupTable();

  // When bloomEnabled, blurs G-buffer texture 3 vertically into bloomTargetA and horizontally
  // into bloomTargetB (each cleared first); then adds the composite onto target, which is bound
  // alone and not cleared. cameraBasis holds the camera's rows right, up, forward, eye.
  void render(Context* context, GpuResource* depthTexture, GpuResource* target, GpuResource* environment,
              const Matrix4& inverseViewProjection, const Matrix4& cameraBasis, const Vector4& eyePosition,
              const GBuffer& gBuffer);

  // Declared in reverse of their release: blurVertical, blurHorizontal, composite,
  // lookupTexture, bloomTargetA, bloomTargetB.
  std::unique_ptr<GpuResource> bloomTargetB;
  std::unique_ptr<GpuResource> bloomTargetA;
  std::unique_ptr<GpuResource> lookupTexture;
  std::unique_ptr<Shader> composite;
  std::unique_ptr<Shader> blurHorizontal;
  std::unique_ptr<Shader> blurVertical;
  float bloomIntensity = 0.5f;
  float bloomRadius = 50.0f;
  bool bloomEnabled = true;

private:
  // A blur pass of source into target (cleared to zero first).
  void blurPass(Context* context, Shader& blur, GpuResource* source, GpuResource* target);
};
