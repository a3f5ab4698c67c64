/*
 * Inverts a matrix by dividing its adjugate by its determinant, working in double and narrowing to
 * float only at the end.
 */
#include "toolkit/MatrixInverse.h"

#include <cmath>

namespace {

// The determinant of the 3x3 minor left after removing row and column.
double minor3(const Matrix4& a, int row, int column) {
  // Removing row 1 leaves r as 0, 2, 3.
  int r[3], c[3];
  for (int i = 0, n = 0; i < 4; ++i)
    if (i != row) r[n++] = i;
  for (int j = 0, n = 0; j < 4; ++j)
    if (j != column) c[n++] = j;
  const auto at = [&](int i, int j) { return static_cast<double>(a.m[r[i]][c[j]]); };
  return at(0, 0) * (at(1, 1) * at(2, 2) - at(1, 2) * at(2, 1)) -
         at(0, 1) * (at(1, 0) * at(2, 2) - at(1, 2) * at(2, 0)) +
         at(0, 2) * (at(1, 0) * at(2, 1) - at(1, 1) * at(2, 0));
}

}  // namespace

Matrix4 inverse(const Matrix4& matrix) {
  double cofactors[4][4];
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) cofactors[i][j] = ((i + j) % 2 ? -1.0 : 1.0) * minor3(matrix, i, j);
  // Expansion along row 0 reuses the signed cofactors already computed.
  double determinant = 0.0;
  for (int j = 0; j < 4; ++j) determinant += matrix.m[0][j] * cofactors[0][j];
  Matrix4 result;
  if (determinant == 0.0 || !std::isfinite(determinant)) return result;
  // The swapped indices transpose the cofactors: result[0][1] is cofactors[1][0] over the
  // determinant.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) result.m[i][j] = static_cast<float>(cofactors[j][i] / determinant);
  return result;
}
