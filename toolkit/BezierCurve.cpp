/*
 * Works on cubic segments that share their end knots. smoothBezierCurve derives the handles from
 * the knots, and evaluateBezierCurve finds the segment for t and blends its four points.
 */
#include "toolkit/BezierCurve.h"

#include "engine/Log.h"

#include <cmath>
#include <cstddef>

namespace {

float distance3(const Vector4& a, const Vector4& b) {
  const Vector4 d = a - b;
  return std::sqrt(dot3(d, d));
}

}  // namespace

void smoothBezierCurve(BezierCurve& curve, float tension) {
  const std::size_t n = curve.size();
  KX_CHECK(n >= 4, "a Bezier curve needs at least 4 points");
  // End knots have one neighbour, so their handle goes midway to it. With 4 points both handles
  // land on the same midpoint.
  curve[1] = (curve[0] + curve[3]) * 0.5f;
  curve[n - 2] = (curve[n - 1] + curve[n - 4]) * 0.5f;
  // Visits inner knots only: with 7 points that is just knot 3.
  for (std::size_t knot = 3; knot + 3 < n; knot += 3) {
    const Vector4& previous = curve[knot - 3];
    const Vector4& current = curve[knot];
    const Vector4& next = curve[knot + 3];
    // Both handles lie on one line through the knot, parallel to the chord between its neighbours,
    // so the curve has no corner there. Their lengths differ with the distance to each side.
    const Vector4 direction = normalize3(next - previous);
    curve[knot - 1] = current - direction * (distance3(current, previous) * 0.5f * tension);
    curve[knot + 1] = current + direction * (distance3(next, current) * 0.5f * tension);
  }
}

Vector4 evaluateBezierCurve(const BezierCurve& curve, float t) {
  KX_CHECK(!curve.empty(), "evaluating an empty Bezier curve");
  if (curve.size() < 4) return curve[0];
  KX_CHECK(std::isfinite(t), "Bezier curve parameter is not finite");

  // Drops whole turns, so 2.25 becomes 0.25 and 1.0 becomes 0.
  const float f = std::fmod(t, 1.0f);
  const float segments = static_cast<float>((curve.size() - 1) / 3);
  const float segment = std::trunc(f * segments);
  KX_CHECK(segment >= 0.0f, "Bezier curve parameter before the first segment");
  const std::size_t first = 3 * static_cast<std::size_t>(segment);
  KX_CHECK(first + 3 < curve.size(), "Bezier curve segment beyond the curve");

  // Position within the segment, from 0 to 1. With 7 points and t = 0.75, segment is 1, first is 3
  // and u is (0.75 - 0.5) / 0.5 = 0.5.
  const float u = (f - segment / segments) / (1.0f / segments);
  const float a = 1.0f - u;
  return curve[first] * (a * a * a) + curve[first + 1] * (3.0f * a * a * u) + curve[first + 2] * (3.0f * a * u * u) +
         curve[first + 3] * (u * u * u);
}
