#pragma once
// The last lighting step of a scene: image-based lighting from an environment cube and a BRDF
// lookup table computed once at set-up, plus the emissive colour of the G-buffer and its bloom
// (a separable blur at half size), added in one full-screen pass onto the scene's lit target.

#include "engine/Matrix4.h"
#include "engine/Vector4.h"

class Adapter;
class Context;
class GBuffer;
class GpuResource;
class Screen;
class Shader;

class ImageLighting {
public:
  ImageLighting() = default;
  ~ImageLighting();
  ImageLighting(const ImageLighting&) = delete;
  ImageLighting& operator=(const ImageLighting&) = delete;

  // Draws the 512 x 512 lookup table with "prefilter_pbr", loads the composite and the two blur
  // passes of "imageLighting" and creates the bloom targets at half the screen size (truncated).
  void init(Context* context, Adapter* adapter, Screen* screen);

  // When bloomEnabled, blurs G-buffer texture 3 vertically into bloomTargetA and horizontally
  // into bloomTargetB (each cleared first); then adds the composite onto target, which is bound
  // alone and not cleared. cameraBasis holds the camera's rows right, up, forward, eye.
  void render(Context* context, GpuResource* depthTexture, GpuResource* target, GpuResource* environment,
              const Matrix4& inverseViewProjection, const Matrix4& cameraBasis, const Vector4& eyePosition,
              const GBuffer& gBuffer);

  Shader* composite = nullptr;
  GpuResource* lookupTexture = nullptr;
  Shader* blurVertical = nullptr;
  Shader* blurHorizontal = nullptr;
  GpuResource* bloomTargetA = nullptr;
  GpuResource* bloomTargetB = nullptr;
  float bloomIntensity = 0.5f;
  float bloomRadius = 50.0f;
  bool bloomEnabled = true;

private:
  // A blur pass of source into target (cleared to zero first).
  void blurPass(Context* context, Shader* blur, GpuResource* source, GpuResource* target);
};
