/*
 * Checks that inverse() cancels a camera view-projection and a rotated, unevenly scaled and
 * shifted world matrix from either side, and that a singular matrix gives zeros.
 */
#include "toolkit/MatrixInverse.h"

#include "engine/Camera.h"

#include <gtest/gtest.h>

namespace {

void expectIdentity(const Matrix4& m, float tolerance) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(m.m[i][j], i == j ? 1.0f : 0.0f, tolerance) << i << ", " << j;
}

TEST(MatrixInverse, UndoesCameraAndRigidTransforms) {
  Camera camera;
  camera.lookAt({3.0f, -2.0f, -40.0f, 0.0f}, {0.5f, 1.0f, 7.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f});
  camera.updateProjection(1920, 1080);
  Matrix4 viewProjection;
  camera.viewProjection(viewProjection);
  const Matrix4 world = Matrix4::rotationY(0.7f) * Matrix4::scaling(2.0f, 3.0f, 0.5f) * Matrix4::translation(4, 5, 6);
  for (const Matrix4& m : {viewProjection, world}) {
    // The limit of 1e-4 applies to each element of the product, leaving room for float rounding in
    // the inverse and the multiplication.
    expectIdentity(inverse(m) * m, 1e-4f);
    expectIdentity(m * inverse(m), 1e-4f);
  }
}

TEST(MatrixInverse, SingularGivesZero) {
  // The camera basis has w = 0 in every row, eye included.
  Camera camera;
  camera.lookAt({1.0f, 2.0f, 3.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f});
  const Matrix4 result = inverse(camera.basis());
  // Compared exactly, because zero here is a chosen result and not a rounded one.
  for (const auto& row : result.m)
    for (float v : row) EXPECT_EQ(v, 0.0f);
}

}  // namespace
