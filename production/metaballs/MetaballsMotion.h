#pragma once
// The scene's motion as functions of the scene time t in seconds: the ease that carries the
// pieces apart over the section, the pieces' turns and placements, the metaball centres they
// carry, the orbiting eye and the circling lights.

#include "engine/Matrix4.h"
#include "engine/Vector4.h"

class MeshLayer;

constexpr int kPieceCount = 5;
constexpr int kMovingLightCount = 5;

// The unit direction from the origin to the layer's centroid, from a sum of its points that
// starts at (0, 0, 0.001): a layer whose points sum to zero drifts along +z.
Vector4 pieceDirection(const MeshLayer& layer);

// ((t / 22) - 1)^3 + 1: 0 at the start, 1 at 22 s.
float pieceEase(float t);

// The piece's turn about x; the turns about y and z follow from it.
float pieceAngle(int piece, float t);

// The piece's rotation about the model origin, then ease x direction as translation.
Matrix4 pieceWorld(int piece, float t, const Vector4& direction);

// The marker carried by the piece, in the marching-cubes grid's space: (marker x world) / 3.
Vector4 metaballCentre(const Vector4& marker, const Matrix4& world);

// One turn of radius 3.5 round the origin every 2 pi / 0.2 s, bobbing between heights -1 and 1.
Vector4 orbitEye(float t);

// Where the moving light sits at time t, 20 units up on a circle of radius 20.
Vector4 movingLightPosition(int light, float t);
