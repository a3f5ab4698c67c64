/*
 * Checks the camera's projection, view and basis matrices against values worked out by hand.
 * Vectors are rows multiplied from the left, so a matrix's fourth row holds the translation. The
 * helpers compare one row at a time and carry out the divide by w, and each test starts from the
 * same perspective camera and changes only what it needs.
 */
#include "engine/Camera.h"

#include <gtest/gtest.h>

namespace {

void expectRow(const Matrix4& m, int row, Vector4 expected, float tolerance = 1e-6f) {
  // Adds the row number to a failure message, which otherwise shows only the helper's own lines.
  SCOPED_TRACE(row);
  EXPECT_NEAR(m.m[row][0], expected.x, tolerance);
  EXPECT_NEAR(m.m[row][1], expected.y, tolerance);
  EXPECT_NEAR(m.m[row][2], expected.z, tolerance);
  EXPECT_NEAR(m.m[row][3], expected.w, tolerance);
}

// Divides by w to get depth as the depth buffer would see it; w must not be zero, so points in the
// eye's plane cannot be used.
Vector4 project(const Vector4& p, const Matrix4& m) {
  const Vector4 clip = p * m;
  return {clip.x / clip.w, clip.y / clip.w, clip.z / clip.w, 1.0f};
}

Camera perspectiveCamera() {
  Camera camera;
  camera.nearPlane = 0.125f;
  camera.farPlane = 2048.0f;
  camera.fieldOfView = 45.0f;
  camera.kind = Camera::kPerspective;
  return camera;
}

}  // namespace

// The 45 degree field of view is vertical: 1 / tan(22.5°) = 2.414214, and times 1080 / 1920 that
// is 1.357995. Depth uses 2048 / (2048 - 0.125) = 1.000061, and that times -0.125 gives -0.125008.
TEST(Camera, PerspectiveRowsFor1920x1080) {
  Camera camera = perspectiveCamera();
  camera.updateProjection(1920, 1080);
  expectRow(camera.projection, 0, {1.357995f, 0, 0, 0});
  expectRow(camera.projection, 1, {0, 2.414214f, 0, 0});
  expectRow(camera.projection, 2, {0, 0, 1.000061f, 1});
  expectRow(camera.projection, 3, {0, 0, -0.125008f, 0});
}

TEST(Camera, LookAtBuildsLeftHandedBasisAndViewMapsOriginInFront) {
  Camera camera = perspectiveCamera();
  // The up vector has length 2, yet the basis row must come out with length 1. The eye sits 5
  // behind the origin, so the view puts the origin at z = +5.
  camera.lookAt({0, 0, -5, 1}, {0, 0, 0, 1}, {0, 2, 0, 0});
  expectRow(camera.basis(), 0, {1, 0, 0, 0});
  expectRow(camera.basis(), 1, {0, 1, 0, 0});
  expectRow(camera.basis(), 2, {0, 0, 1, 0});
  expectRow(camera.basis(), 3, {0, 0, -5, 0});
  const Vector4 origin = Vector4{0, 0, 0, 1} * camera.view();
  EXPECT_NEAR(origin.x, 0, 1e-6f);
  EXPECT_NEAR(origin.y, 0, 1e-6f);
  EXPECT_NEAR(origin.z, 5, 1e-6f);
  EXPECT_NEAR(origin.w, 1, 1e-6f);
}

TEST(Camera, NearAndFarPlanesGiveDepthZeroAndOne) {
  Camera camera = perspectiveCamera();
  camera.updateProjection(320, 180);
  // The eye is off the origin and looks along +z, so the plane distances are simply added to its z
  // of 3.
  camera.lookAt({1, 2, 3, 1}, {1, 2, 10, 1}, {0, 1, 0, 0});
  Matrix4 viewProjection;
  camera.viewProjection(viewProjection);
  EXPECT_NEAR(project({1, 2, 3 + 0.125f, 1}, viewProjection).z, 0.0f, 1e-5f);
  EXPECT_NEAR(project({1, 2, 3 + 2048.0f, 1}, viewProjection).z, 1.0f, 1e-5f);
}

// Here x and y are pixels with y pointing down. Depth differs from the perspective case: it runs
// from -1 to 1, and the planes lie at negative z.
TEST(Camera, OrthographicMapsPixelCornersAndDepthRange) {
  Camera camera = perspectiveCamera();
  camera.kind = Camera::kOrthographic;
  camera.updateProjection(320, 180);
  const Matrix4& p = camera.projection;
  const Vector4 topLeft = Vector4{0, 0, 0, 1} * p;
  const Vector4 bottomRight = Vector4{320, 180, 0, 1} * p;
  EXPECT_NEAR(topLeft.x, -1, 1e-5f);
  EXPECT_NEAR(topLeft.y, 1, 1e-5f);
  EXPECT_NEAR(bottomRight.x, 1, 1e-5f);
  EXPECT_NEAR(bottomRight.y, -1, 1e-5f);
  EXPECT_NEAR((Vector4{0, 0, -0.125f, 1} * p).z, -1, 1e-5f);
  EXPECT_NEAR((Vector4{0, 0, -2048.0f, 1} * p).z, 1, 1e-5f);
}

TEST(Camera, UnknownKindLeavesEarlierProjection) {
  Camera camera = perspectiveCamera();
  camera.updateProjection(1920, 1080);
  const Matrix4 before = camera.projection;
  camera.kind = 0;
  // The square size would change the aspect ratio, so a recomputed projection could not pass the
  // exact comparison below.
  camera.updateProjection(64, 64);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(camera.projection.m[i][j], before.m[i][j]);
}

TEST(Camera, TransformOrdersTheProduct) {
  Camera camera = perspectiveCamera();
  camera.lookAt({3, 4, -5, 1}, {0, 1, 0, 1}, {0, 1, 0, 0});
  const Matrix4 original = camera.basis();
  // The identity gives the same product on either side, so both flag values must leave the basis
  // exactly as it was.
  for (int flag : {0, 1}) {
    camera.transform(Matrix4::identity(), flag);
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) EXPECT_EQ(camera.basis().m[i][j], original.m[i][j]);
  }
  // Pre-multiplying mixes basis rows; post-multiplying transforms each row.
  const Matrix4 swapRightUp = Matrix4::fromRows({0, 1, 0, 0}, {1, 0, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1});
  // Flag 0 puts the matrix on the left, which exchanges the first two basis rows and leaves the
  // position row alone.
  camera.transform(swapRightUp, 0);
  expectRow(camera.basis(), 0, original.row(1));
  expectRow(camera.basis(), 1, original.row(0));
  // Flag 1 puts the matrix on the right, so the position (3, 4, -5) becomes (6, 8, -10). Its w is
  // 0, which is why doubling the whole row still matches.
  camera.transform(Matrix4::scaling(2, 2, 2), 1);
  expectRow(camera.basis(), 3, original.row(3) * 2.0f);
}
