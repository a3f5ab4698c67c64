/*
 * Checks the world matrix that a transform node computes from its scale, angles and position,
 * partly against a product of elementary matrices.
 */
#include "toolkit/TransformNode.h"

#include <gtest/gtest.h>

namespace {

// Compares element by element with a tolerance, since the sine and cosine results are rounded; a
// failure prints row and column.
void expectMatrix(const Matrix4& actual, const Matrix4& expected) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_NEAR(actual.m[i][j], expected.m[i][j], 1e-5f) << i << "," << j;
}

TEST(TransformNode, StartsAsIdentityWithUnitScale) {
  TransformNode node;
  expectMatrix(node.world, Matrix4::identity());
  EXPECT_EQ(node.geometry, nullptr);
  EXPECT_EQ(node.scale.x, 1.0f);
  EXPECT_EQ(node.scale.w, 0.0f);
  node.updateMatrix();
  expectMatrix(node.world, Matrix4::identity());
}

TEST(TransformNode, QuarterTurnAboutZMapsXToY) {
  TransformNode node;
  node.angles = {0, 0, 1.5707964f, 0};
  node.updateMatrix();
  // The vector is a row on the left, so in a matrix product the leftmost factor acts first.
  const Vector4 p = Vector4{1, 0, 0, 1} * node.world;
  EXPECT_NEAR(p.x, 0.0f, 1e-6f);
  EXPECT_NEAR(p.y, 1.0f, 1e-6f);
  EXPECT_NEAR(p.z, 0.0f, 1e-6f);
}

TEST(TransformNode, ScalesThenRotatesAboutXYZThenTranslates) {
  // Two single-axis turns, then mixed ones that expose a wrong rotation order.
  const Vector4 angles[] = {{0.3f, 0, 0, 0}, {0, -1.1f, 0, 0}, {0.4f, 0.9f, -2.3f, 0}, {3.0f, 1.2f, 0.7f, 0}};
  for (const Vector4& a : angles) {
    TransformNode node;
    node.angles = a;
    node.scale = {2, 0.5f, -3, 0};
    // The w of 5 has no counterpart in the expected product, so it must not reach the matrix.
    node.position = {7, -8, 9, 5};
    node.updateMatrix();
    const Matrix4 expected = Matrix4::scaling(2, 0.5f, -3) * Matrix4::rotationX(a.x) * Matrix4::rotationY(a.y) *
                             Matrix4::rotationZ(a.z) * Matrix4::translation(7, -8, 9);
    expectMatrix(node.world, expected);
  }
}

}  // namespace
