#pragma once
// The preview scene: a static field of metallic plates (instanced into the G-buffer), lit by
// four coloured point lights and the image lighting from the sky cube, the sky box behind them,
// and a depth-sorted shell of soft dust sprites blended over everything.

#include "engine/Camera.h"
#include "toolkit/GBuffer.h"
#include "toolkit/ImageLighting.h"
#include "toolkit/LightSet.h"
#include "toolkit/ParticleSystem.h"
#include "toolkit/SkyBox.h"
#include "tools/toolsupport/PngFile.h"

#include <memory>

class Adapter;
class GpuResource;
class Screen;

class ParticlePreview {
public:
  // Sized as the screen; loads every program and the sky cube through the running file handler.
  ParticlePreview(Adapter* adapter, Screen* screen);
  ~ParticlePreview();
  ParticlePreview(const ParticlePreview&) = delete;
  ParticlePreview& operator=(const ParticlePreview&) = delete;

  // Draws the frame into the HDR target.
  void render();
  // The HDR target exposed and clamped to 8 bits, opaque.
  datagen::RgbaImage picture() const;

private:
  void spawnPlates();
  void spawnDust();

  Adapter* adapter_;
  std::int32_t width_;
  std::int32_t height_;
  Camera camera_;
  GBuffer gBuffer_;
  std::unique_ptr<GpuResource> depth_;
  std::unique_ptr<GpuResource> lit_;
  SkyBox sky_;
  LightSet lights_;
  ImageLighting imageLighting_;
  ParticleSystem plates_;
  ParticleSystem dust_;
};
