/*
 * Draws the circle of confusion into its own target, blurs that in two passes and combines the
 * result with the sharp input. The order is fixed, as each pass reads what an earlier one wrote.
 * The first blur pass writes two targets at once and the second merges them into blurredTarget.
 */
#include "toolkit/DepthOfFieldEffect.h"

#include "engine/ConstantBuffer.h"
#include "engine/GpuResource.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "toolkit/PostEffectPass.h"

void DepthOfFieldEffect::init(Adapter* adapter, const Screen& screen) {
  hexBlurPass0 = loadPassProgram(adapter, "dof", "VS", "PSHexBlurPass0");
  hexBlurPass1 = loadPassProgram(adapter, "dof", "VS", "PSHexBlurPass1");
  circleOfConfusion = loadPassProgram(adapter, "dof", "VS", "PSCalcCoCSize");
  combine = loadPassProgram(adapter, "dof", "VS", "PSCombine");
  blurTarget1 = createScreenTarget(adapter, screen, kScreenTargets);
  blurTarget2 = createScreenTarget(adapter, screen, kScreenTargets);
  circleOfConfusionTarget = createScreenTarget(adapter, screen, kScreenTargets);
  blurredTarget = createScreenTarget(adapter, screen, kScreenTargets);
}

void DepthOfFieldEffect::apply(Context* context, GpuResource* input, GpuResource* output, GpuResource* depth,
                               float nearPlane, float farPlane) {
  const float f = focalLength, p = focusDistance, a = aperture, n = nearPlane, far = farPlane;
  KX_CHECK(p != f && n != 0.0f && far != 0.0f, "depth of field with focus distance = focal length or a zero plane");
  // For a perspective depth d running from 0 at the near plane to 1 at the far plane, d * cocScale
  // + cocBias is zero at the focus distance. With f = 1, p = 2, a = 1, n = 1 and far = 10, the
  // scale is 1.8 and the bias -1; distance 2 has d = 5/9, and 1.8 * 5/9 - 1 = 0.
  const float cocScale = (p * (f * a) * (far - n)) / ((p - f) * n * far);
  const float cocBias = ((n - p) * (f * a)) / ((p - f) * n);

  setPostTexture(circleOfConfusion.get(), 0, input, kSamplerBilinearClamp);
  // Point sampling, because averaging depths across an edge would give a distance at which nothing
  // lies.
  setPostTexture(circleOfConfusion.get(), 1, depth, kSamplerPointClamp);
  ConstantBuffer& constants = postConstants(circleOfConfusion.get());
  constants.map();
  constants.setVariable("gCoCScale", cocScale);
  constants.setVariable("gCoCBias", cocBias);
  constants.unmap();
  runPostPass(context, circleOfConfusion.get(), circleOfConfusionTarget.get());

  setPostTexture(hexBlurPass0.get(), 0, circleOfConfusionTarget.get(), kSamplerBilinearClamp);
  runPostPass(context, hexBlurPass0.get(), blurTarget1.get(), 3, blurTarget2.get());

  setPostTexture(hexBlurPass1.get(), 0, blurTarget1.get(), kSamplerBilinearClamp);
  setPostTexture(hexBlurPass1.get(), 1, blurTarget2.get(), kSamplerBilinearClamp);
  runPostPass(context, hexBlurPass1.get(), blurredTarget.get());

  // Neither the depth nor circleOfConfusionTarget is bound here, so the mix has to work from these
  // two textures alone.
  setPostTexture(combine.get(), 0, input, kSamplerBilinearClamp);
  setPostTexture(combine.get(), 1, blurredTarget.get(), kSamplerBilinearClamp);
  runPostPass(context, combine.get(), output);
}
