#pragma once
// Screen-space ambient occlusion from G-buffer texture 1 (view-space normal and linear depth):
// 14 fixed sample directions of random length turned by a tiled 4 x 4 random texture, an
// occlusion pass, a two-pass depth-aware blur and a combine that darkens the picture.

#include "engine/GpuResource.h"
#include "engine/Matrix4.h"
#include "engine/ScreenTargets.h"
#include "engine/Shader.h"
#include "engine/Vector4.h"

#include <memory>

class Adapter;
class Context;
class Screen;

class SsaoEffect {
public:
  static constexpr int kOffsetCount = 14;

  // Draws 64 numbers of the shared generator for the random texture, then 14 for the offsets.
  // occlusionTargetA and occlusionTargetB.
  static constexpr ScreenTargets kScreenTargets{kFormatRGBA8, 2};

  void init(Adapter* adapter, const Screen& screen, float fieldOfViewDegrees, float farPlane);
  void makeSampleOffsets();
  void apply(Context* context, GpuResource* input, GpuResource* gBufferNormalDepth, GpuResource* output,
             const Matrix4& projection);

  float occlusionRadius = 0.0f;
  float fadeEnd = 0.0f;
  float fadeStart = 0.0f;
  float power = 0.0f;
  float surfaceEpsilon = 0.08f;
  // Declared in reverse of their release: occlusion, verticalBlur, horizontalBlur, combine, occlusionTargetA,
  // randomTexture, occlusionTargetB.
  std::unique_ptr<GpuResource> occlusionTargetB;
  std::unique_ptr<GpuResource> randomTexture;
  std::unique_ptr<GpuResource> occlusionTargetA;
  std::unique_ptr<Shader> combine;
  std::unique_ptr<Shader> horizontalBlur;
  std::unique_ptr<Shader> verticalBlur;
  std::unique_ptr<Shader> occlusion;
  Vector4 sampleOffsets[kOffsetCount];
  Vector4 frustumCorner;
  float screenSize[2] = {};
};
