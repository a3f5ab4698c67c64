/*
 * Computes an occlusion image from normals and depth, blurs it in two directions and combines it
 * with the input picture. init creates the programs, random texture, targets, sample offsets and
 * frustum corner that apply reads, so it must run first. apply sends the public tuning fields as
 * they stand at each call, and changes to them take effect on the next one. Two targets are used
 * in turn, so no pass reads the target it writes.
 */
#include "toolkit/SsaoEffect.h"

#include "engine/ConstantBuffer.h"
#include "engine/GpuResource.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "toolkit/PostEffectPass.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int kRandomSize = 4;

// A draw of 0..32767 as a fraction of 32767.
float drawFraction() { return static_cast<float>(randomDraw()) / 32767.0f; }

}  // namespace

void SsaoEffect::init(Adapter* adapter, const Screen& screen, float fieldOfViewDegrees, float farPlane) {
  occlusion = loadPassProgram(adapter, "ssao", "VS", "PS");
  verticalBlur = loadPassProgram(adapter, "ssaoBlur", "VS", "PSVertical");
  horizontalBlur = loadPassProgram(adapter, "ssaoBlur", "VS", "PSHorizontal");
  combine = loadPassProgram(adapter, "ssaoBlur", "VS", "PSCombine");

  // Texels in row order, channels red, green, blue, alpha.
  std::uint8_t texels[kRandomSize * kRandomSize * 4];
  // The cast truncates, so only the highest draw, 32767, gives 255. These draws precede those of
  // makeSampleOffsets, and swapping the two would change both results for a given generator state.
  for (std::uint8_t& channel : texels) channel = static_cast<std::uint8_t>(drawFraction() * 255.0f);
  GpuResourceDesc desc;
  desc.flags = kResourceTexture | kResourceUsageImmutable | kResourceShaderRead;
  desc.format = kFormatRGBA8;
  desc.width = kRandomSize;
  desc.height = kRandomSize;
  desc.arraySize = 1;
  desc.mipLevels = 1;
  randomTexture = std::make_unique<GpuResource>(adapter, desc, texels, sizeof texels);

  const std::int32_t width = screen.settings.width;
  const std::int32_t height = screen.settings.height;
  occlusionTargetA = createScreenTarget(adapter, screen, kScreenTargets);
  occlusionTargetB = createScreenTarget(adapter, screen, kScreenTargets);

  makeSampleOffsets();

  // The angle is the full vertical field of view, halved here after conversion to radians. At 90
  // degrees t is 1, so a far plane of 100 on a 1920 by 1080 screen gives the corner (177.8, 100,
  // 100).
  const float t = std::tan(fieldOfViewDegrees * 3.14159265f / 180.0f * 0.5f);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  frustumCorner = {(w / h) * (t * farPlane), t * farPlane, farPlane, 0.0f};
  screenSize[0] = w;
  screenSize[1] = h;
}

void SsaoEffect::makeSampleOffsets() {
  // Cube corners first, then the face centres.
  static constexpr float kDirections[kOffsetCount][3] = {
      {1, 1, 1},  {-1, -1, -1}, {-1, 1, 1}, {1, -1, -1}, {1, 1, -1}, {-1, -1, 1}, {-1, 1, -1},
      {1, -1, 1}, {-1, 0, 0},   {1, 0, 0},  {0, -1, 0},  {0, 1, 0},  {0, 0, -1},  {0, 0, 1},
  };
  for (int i = 0; i < kOffsetCount; ++i) {
    // Normalizing brings corners and face centres to the same length: (1, 1, 1) becomes about
    // (0.577, 0.577, 0.577). Neighbouring table entries form opposite pairs.
    const Vector4 unit = normalize3({kDirections[i][0], kDirections[i][1], kDirections[i][2], 0.0f});
    // Lengths run from 0.24 for a draw of 0 to 1.0 for 32767, so no offset collapses to zero.
    sampleOffsets[i] = unit * (drawFraction() * 0.76f + 0.24f);
  }
}

void SsaoEffect::apply(Context* context, GpuResource* input, GpuResource* gBufferNormalDepth, GpuResource* output,
                       const Matrix4& projection) {
  setPostTexture(occlusion.get(), 0, gBufferNormalDepth, kSamplerBilinearClamp);
  // Wrap addressing is what lets the small random texture repeat across the screen; the normals
  // and depth above are clamped at the edges instead.
  setPostTexture(occlusion.get(), 1, randomTexture.get(), kSamplerBilinearWrap);
  ConstantBuffer& constants = postConstants(occlusion.get());
  constants.map();
  constants.setVariable("gFrustumCorner", frustumCorner);
  constants.setVariable("gOffsets", sampleOffsets);
  constants.setMatrix("gProj", projection);
  constants.setVariable("gScreenSize", screenSize);
  constants.setVariable("gOcclusionFadeEnd", fadeEnd);
  constants.setVariable("gOcclusionFadeStart", fadeStart);
  constants.setVariable("gOcclusionRadius", occlusionRadius);
  constants.setVariable("gSurfaceEpsilon", surfaceEpsilon);
  constants.setVariable("gOcclusionPower", power);
  constants.unmap();
  runPostPass(context, occlusion.get(), occlusionTargetA.get(), 4);

  // The blur goes from A to B and back to A. Overwriting A is possible because the vertical pass
  // has already consumed the raw occlusion. Both passes also read normals and depth.
  setPostTexture(verticalBlur.get(), 0, occlusionTargetA.get(), kSamplerBilinearWrap);
  setPostTexture(verticalBlur.get(), 1, gBufferNormalDepth, kSamplerBilinearWrap);
  runPostPass(context, verticalBlur.get(), occlusionTargetB.get());

  setPostTexture(horizontalBlur.get(), 0, occlusionTargetB.get(), kSamplerBilinearWrap);
  setPostTexture(horizontalBlur.get(), 1, gBufferNormalDepth, kSamplerBilinearWrap);
  runPostPass(context, horizontalBlur.get(), occlusionTargetA.get());

  // The input is sampled while output is being written, so the two must be different resources.
  setPostTexture(combine.get(), 0, input, kSamplerBilinearWrap);
  setPostTexture(combine.get(), 1, occlusionTargetA.get(), kSamplerBilinearWrap);
  runPostPass(context, combine.get(), output);
}
