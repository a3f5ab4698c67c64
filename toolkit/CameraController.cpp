/*
 * Looks up a borrowed curve at the current parameter, so the point moves only when curve or
 * parameter changes.
 */
#include "toolkit/CameraController.h"

#include "engine/Log.h"

Vector4 BezierCurvePositionController::position(float) {
  KX_CHECK(curve != nullptr, "Bezier controller without a curve");
  return evaluateBezierCurve(*curve, parameter);
}
