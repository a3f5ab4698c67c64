/*
 * Blurs a picture by its distance from the focus distance, in four draws. The first writes the
 * circle of confusion target from input and depth, the next two blur that target by way of a pair
 * of intermediates, and the last mixes the blur with the original input into output. init must run
 * before apply, as it loads the programs and creates the targets at the screen size it is given.
 */
#include "toolkit/DepthOfFieldEffect.h"

#include "engine/ConstantBuffer.h"
#include "engine/GpuResource.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "toolkit/PostEffectPass.h"

DepthOfFieldEffect::~DepthOfFieldEffect() {
  deletePassObject(hexBlurPass0);
  deletePassObject(hexBlurPass1);
  deletePassObject(circleOfConfusion);
  deletePassObject(combine);
  deletePassObject(blurTarget1);
  deletePassObject(blurTarget2);
  deletePassObject(circleOfConfusionTarget);
  deletePassObject(blurredTarget);
}

void DepthOfFieldEffect::init(Adapter* adapter, const Screen& screen) {
  hexBlurPass0 = loadPassProgram(adapter, "dof", "VS", "PSHexBlurPass0");
  hexBlurPass1 = loadPassProgram(adapter, "dof", "VS", "PSHexBlurPass1");
  circleOfConfusion = loadPassProgram(adapter, "dof", "VS", "PSCalcCoCSize");
  combine = loadPassProgram(adapter, "dof", "VS", "PSCombine");
  const std::int32_t width = screen.settings.width;
  const std::int32_t height = screen.settings.height;
  blurTarget1 = createPassTarget(adapter, width, height, kFormatRGBA16F);
  blurTarget2 = createPassTarget(adapter, width, height, kFormatRGBA16F);
  circleOfConfusionTarget = createPassTarget(adapter, width, height, kFormatRGBA16F);
  blurredTarget = createPassTarget(adapter, width, height, kFormatRGBA16F);
}

void DepthOfFieldEffect::apply(Context* context, GpuResource* input, GpuResource* output, GpuResource* depth,
                               float nearPlane, float farPlane) {
  const float f = focalLength, p = focusDistance, a = aperture, n = nearPlane, far = farPlane;
  // focalLength and focusDistance both start at 0, which fails this check, so they have to be set
  // before the first apply.
  KX_CHECK(p != f && n != 0.0f && far != 0.0f, "depth of field with focus distance = focal length or a zero plane");
  // For a perspective depth d, 0 at the near plane and 1 at the far plane, d * cocScale + cocBias
  // equals a * f * (z - p) / (z * (p - f)) at view distance z, which is zero in focus. With f = 1,
  // p = 2, a = 1, n = 1 and far = 4 the scale is 1.5 and the bias -1: the near plane gives -1,
  // depth 2/3 (z = 2) gives 0 and the far plane 0.5.
  const float cocScale = (p * (f * a) * (far - n)) / ((p - f) * n * far);
  const float cocBias = ((n - p) * (f * a)) / ((p - f) * n);

  setPostTexture(circleOfConfusion, 0, input, kSamplerBilinearClamp);
  // Point sampling keeps depths from being averaged across an edge, which would give a distance
  // where no surface lies.
  setPostTexture(circleOfConfusion, 1, depth, kSamplerPointClamp);
  ConstantBuffer& constants = postConstants(circleOfConfusion);
  constants.map();
  constants.setVariable("gCoCScale", cocScale);
  constants.setVariable("gCoCBias", cocBias);
  constants.unmap();
  runPostPass(context, circleOfConfusion, circleOfConfusionTarget);

  setPostTexture(hexBlurPass0, 0, circleOfConfusionTarget, kSamplerBilinearClamp);
  runPostPass(context, hexBlurPass0, blurTarget1, 3, blurTarget2);

  setPostTexture(hexBlurPass1, 0, blurTarget1, kSamplerBilinearClamp);
  setPostTexture(hexBlurPass1, 1, blurTarget2, kSamplerBilinearClamp);
  runPostPass(context, hexBlurPass1, blurredTarget);

  setPostTexture(combine, 0, input, kSamplerBilinearClamp);
  setPostTexture(combine, 1, blurredTarget, kSamplerBilinearClamp);
  runPostPass(context, combine, output);
}
