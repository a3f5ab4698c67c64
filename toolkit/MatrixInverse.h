#pragma once
// The general inverse of a 4x4 matrix.

#include "engine/Matrix4.h"

// By cofactors; a singular matrix (determinant 0 or not finite) gives the zero matrix.
Matrix4 inverse(const Matrix4& matrix);
