// The scene's motion at the times the section fixes: the ease, the piece turns, the centres the
// pieces carry, the orbiting eye, the lights, and the direction of a piece from its points.

#include "production/metaballs/MetaballsMotion.h"

#include "toolkit/MeshLayer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The three values fit 1 - (1 - t/22)^3: halfway, at t = 11, that is 1 - 0.125 = 0.875.
TEST(MetaballsMotion, TheEaseRisesFastAndFlattensAtTwentyTwoSeconds) {
  EXPECT_EQ(pieceEase(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(pieceEase(11.0f), 0.875f);
  EXPECT_FLOAT_EQ(pieceEase(22.0f), 1.0f);
}

TEST(MetaballsMotion, PiecesTurnHalfARadianEachWayOverTheSection) {
  for (int j = 0; j < kPieceCount; ++j) EXPECT_EQ(pieceAngle(j, 0.0f), 0.0f);
  // Even pieces turn one way and odd ones the other. A larger kPieceCount would leave the added
  // signs at 0, so this table must grow with it.
  const float sign[kPieceCount] = {1, -1, 1, -1, 1};
  for (int j = 0; j < kPieceCount; ++j) {
    EXPECT_FLOAT_EQ(pieceAngle(j, 22.0f), 0.5f * sign[j]);
    // Half the time gives half the turn, so the angle is linear in t; scaled by the ease it would
    // be 0.4375 here.
    EXPECT_FLOAT_EQ(pieceAngle(j, 11.0f), 0.25f * sign[j]);
  }
  // Row 0 of the rotation is (cb cc, cb sc, -sb): b = -1.23 a, c = 0.77 a.
  const Matrix4 turned = pieceWorld(0, 22.0f, {0, 0, 1, 0});
  // Piece 0 at t = 22 has a = 0.5, hence b = -1.23 * 0.5 and c = 0.77 * 0.5.
  const float b = -0.615f, c = 0.385f;
  EXPECT_NEAR(turned.m[0][0], std::cos(b) * std::cos(c), 1e-6f);
  EXPECT_NEAR(turned.m[0][1], std::cos(b) * std::sin(c), 1e-6f);
  EXPECT_NEAR(turned.m[0][2], -std::sin(b), 1e-6f);
  // Row 0 does not depend on a, so this element, sin a cos b, is the one that checks the turn by a
  // itself.
  EXPECT_NEAR(turned.m[1][2], std::sin(0.5f) * std::cos(b), 1e-6f);
}

TEST(MetaballsMotion, PiecesStartInPlaceAndDriftAUnitAlongTheirDirection) {
  // Unit length (0.36 + 0.64 = 1), so the distance drifted equals the ease.
  const Vector4 direction{0.6f, 0.0f, 0.8f, 0.0f};
  const Vector4 marker{0.3f, 0.15f, -0.06f, 1.0f};
  const Matrix4 start = pieceWorld(2, 0.0f, direction);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(start.m[r][c], r == c ? 1.0f : 0.0f);
  // The centre is the moved marker over three, w included: 0.3 becomes 0.1 and w = 1 becomes 1/3.
  const Vector4 centre = metaballCentre(marker, start);
  EXPECT_FLOAT_EQ(centre.x, 0.1f);
  EXPECT_FLOAT_EQ(centre.y, 0.05f);
  EXPECT_FLOAT_EQ(centre.z, -0.02f);
  EXPECT_FLOAT_EQ(centre.w, 1.0f / 3.0f);

  for (float t : {11.0f, 22.0f}) {
    const Matrix4 world = pieceWorld(2, t, direction);
    EXPECT_FLOAT_EQ(world.m[3][0], pieceEase(t) * 0.6f);
    EXPECT_FLOAT_EQ(world.m[3][2], pieceEase(t) * 0.8f);
    // The turn keeps the marker's distance from the translated origin.
    const Vector4 moved = metaballCentre(marker, world) * 3.0f;
    // Row 3 holds the translation, since points multiply from the left as row vectors. Removing it
    // leaves the rotated marker, whose squared length must still be 0.1161.
    const Vector4 offset = moved - world.row(3);
    EXPECT_NEAR(dot3(offset, offset), dot3(marker, marker), 1e-5f);
  }
}

TEST(MetaballsMotion, TheEyeOrbitsAtRadiusThreePointFiveBobbingBetweenMinusOneAndOne) {
  const Vector4 start = orbitEye(0.0f);
  EXPECT_EQ(start.x, 0.0f);
  EXPECT_EQ(start.y, 0.0f);
  EXPECT_EQ(start.z, 3.5f);
  for (float t : {3.0f, 7.85398f, 20.0f}) {
    const Vector4 eye = orbitEye(t);
    // 3.5 squared; the bob in y is left out, so the eye's full distance from the origin varies.
    EXPECT_NEAR(eye.x * eye.x + eye.z * eye.z, 12.25f, 1e-4f);
    EXPECT_NEAR(eye.y, std::sin(0.2f * t), 1e-6f);
  }
  // 0.2 * 7.853982 is a quarter turn, the top of the bob.
  EXPECT_NEAR(orbitEye(7.853982f).y, 1.0f, 1e-6f);
}

TEST(MetaballsMotion, LightsCircleTwentyUnitsUp) {
  // The x and z of each light at t = 0, on alternating sides.
  const float expected[kMovingLightCount][2] = {{0, -20}, {0, 20}, {0, -20}, {0, 20}, {0, -20}};
  for (int light = 0; light < kMovingLightCount; ++light) {
    const Vector4 p = movingLightPosition(light, 0.0f);
    EXPECT_NEAR(p.x, expected[light][0], 1e-5f) << light;
    EXPECT_EQ(p.y, 20.0f);
    EXPECT_NEAR(p.z, expected[light][1], 1e-5f) << light;
    EXPECT_EQ(p.w, 0.0f);
  }
  // Light 3 at u = 0.3 t, v = 2u: (20 sin v, 20, 20 cos v).
  const Vector4 p = movingLightPosition(3, 5.0f);
  // At t = 5, u = 1.5 and v = 3.
  EXPECT_FLOAT_EQ(p.x, 20.0f * std::sin(3.0f));
  EXPECT_FLOAT_EQ(p.z, 20.0f * std::cos(3.0f));
}

TEST(MetaballsMotion, APieceDriftsTowardsItsCentroid) {
  MeshLayer layer;
  layer.points.resize(2);
  layer.points[0].x = 2.0f;
  layer.points[1].y = 2.0f;
  const Vector4 diagonal = pieceDirection(layer);
  EXPECT_NEAR(diagonal.x, std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(diagonal.y, std::sqrt(0.5f), 1e-3f);
  EXPECT_EQ(diagonal.w, 0.0f);

  // The two points now cancel out, so the centroid is the origin and gives no direction; the
  // result falls back to +z instead of dividing by zero.
  layer.points[0].x = 1.0f;
  layer.points[0].y = -1.0f;
  layer.points[1].x = -1.0f;
  layer.points[1].y = 1.0f;
  const Vector4 balanced = pieceDirection(layer);
  EXPECT_EQ(balanced.x, 0.0f);
  EXPECT_EQ(balanced.y, 0.0f);
  EXPECT_EQ(balanced.z, 1.0f);
}

}  // namespace
