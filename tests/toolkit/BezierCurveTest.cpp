/*
 * Checks cubic Bezier curves stored as flat point lists, and a camera driven along two of them.
 * smoothBezierCurve computes the handles from the knots, after which evaluateBezierCurve maps a
 * parameter over the whole curve to a point. CameraPathAnimator then takes an eye and a target
 * from two such curves and aims the camera.
 */
#include "toolkit/BezierCurve.h"
#include "toolkit/CameraPathAnimator.h"

#include <gtest/gtest.h>

namespace {

void expectPoint(const Vector4& actual, const Vector4& expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
  EXPECT_NEAR(actual.w, expected.w, 1e-5f) << what;
}

// Knots sit at indexes 0, 3 and 6 with two handles between neighbours; the segments share knot 3.
// The handles stay zero until smoothing fills them.
BezierCurve twoSegments() {
  return {{0, 0, 0, 1}, {}, {}, {3, 3, 0, 1}, {}, {}, {6, 0, 3, 1}};
}

// The handles start as 9s to prove they are overwritten. The midpoint covers all four components:
// (0, 0, 0, 0) and (4, 2, 0, 2) give (2, 1, 0, 1).
TEST(BezierCurve, FourPointsGetMidpointHandles) {
  BezierCurve curve{{0, 0, 0, 0}, {9, 9, 9, 9}, {9, 9, 9, 9}, {4, 2, 0, 2}};
  smoothBezierCurve(curve, 1.0f);
  expectPoint(curve[1], {2, 1, 0, 1}, "first handle");
  expectPoint(curve[2], {2, 1, 0, 1}, "last handle");
  expectPoint(evaluateBezierCurve(curve, 0.5f), {2, 1, 0, 1}, "middle of the straight segment");
}

TEST(BezierCurve, InnerHandlesFollowTheNeighbourDirection) {
  BezierCurve curve = twoSegments();
  smoothBezierCurve(curve, 0.0f);
  expectPoint(curve[2], curve[3], "tension 0 puts the handle on the knot");
  expectPoint(curve[4], curve[3], "tension 0 puts the handle on the knot");

  smoothBezierCurve(curve, 1.0f);
  // Through the knot along normalize(next - previous) = (1, 0, 0.5) / |...|.
  const Vector4 incoming = curve[3] - curve[2];
  // Both differences point forwards along the curve. The outer knots differ by (6, 0, 3), so z / x
  // must be 3 / 6 = 0.5 on each side of the knot.
  const Vector4 outgoing = curve[4] - curve[3];
  EXPECT_NEAR(incoming.z / incoming.x, 0.5f, 1e-5f);
  EXPECT_NEAR(outgoing.z / outgoing.x, 0.5f, 1e-5f);
}

// The range 0 to 1 spans both segments, so 0.5 is their seam. As 1 wraps to 0, the last knot is
// only approached from below.
TEST(BezierCurve, EvaluatesKnotsAndWrapsTheParameter) {
  BezierCurve curve = twoSegments();
  smoothBezierCurve(curve, 1.0f);
  expectPoint(evaluateBezierCurve(curve, 0.0f), curve[0], "t 0");
  expectPoint(evaluateBezierCurve(curve, 0.5f), curve[3], "t 0.5 is the middle knot");
  expectPoint(evaluateBezierCurve(curve, 1.0f), curve[0], "t 1 wraps to the start");
  expectPoint(evaluateBezierCurve(curve, 1.25f), evaluateBezierCurve(curve, 0.25f), "t + 1");
  expectPoint(evaluateBezierCurve(curve, 0.999999f), curve[6], "end of the curve");
}

// Three points do not make a cubic segment, so the parameter is ignored.
TEST(BezierCurve, ShortCurvesGiveTheirFirstPoint) {
  const BezierCurve curve{{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 9, 9, 9}};
  expectPoint(evaluateBezierCurve(curve, 0.7f), curve[0], "three points");
}

// Parameters above 1 wrap, but -0.75 is refused. Each failing call must end the process with a
// message that contains the given text.
TEST(BezierCurveDeath, RefusesParametersBeforeTheCurve) {
  const BezierCurve curve = twoSegments();
  EXPECT_DEATH(evaluateBezierCurve(curve, -0.75f), "before the first segment");
  EXPECT_DEATH(evaluateBezierCurve(curve, std::nanf("")), "not finite");
  EXPECT_DEATH(evaluateBezierCurve(BezierCurve{}, 0.0f), "empty");
  BezierCurve three(3);
  EXPECT_DEATH(smoothBezierCurve(three, 1.0f), "at least 4 points");
}

TEST(CameraPathAnimator, LooksFromThePositionCurveAtTheTargetCurve) {
  // Four equal points make a constant curve, so the expected camera does not depend on the time.
  const BezierCurve eyes{{0, 0, -5, 0}, {0, 0, -5, 0}, {0, 0, -5, 0}, {0, 0, -5, 0}};
  const BezierCurve targets{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
  BezierCurvePositionController eye, target;
  eye.curve = &eyes;
  target.curve = &targets;
  Camera camera;
  CameraPathAnimator animator;
  animator.camera = &camera;
  animator.positionController = &eye;
  // With only one controller set, update must leave the camera alone.
  animator.update(0.0f);
  expectPoint(camera.eye, {}, "no target controller: camera untouched");
  animator.targetController = &target;
  animator.update(0.0f);
  EXPECT_NEAR(camera.eye.z, -5.0f, 1e-6f);
  // From (0, 0, -5) to the origin the view direction is +z.
  EXPECT_NEAR(camera.forward.z, 1.0f, 1e-6f);
}

}  // namespace
