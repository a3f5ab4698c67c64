#pragma once
// Piecewise cubic Bezier curves laid out knot, handle, handle, knot, ..., knot: 3m + 1 points for
// m segments. All four components follow the same arithmetic; lengths use x, y, z.

#include "engine/Vector4.h"

#include <vector>

using BezierCurve = std::vector<Vector4>;

// Overwrites the handles so the curve passes smoothly through its knots.
void smoothBezierCurve(BezierCurve& curve, float tension);

// The point at parameter t; t and t + 1 give the same point, and t = 1 the start of the curve.
Vector4 evaluateBezierCurve(const BezierCurve& curve, float t);
