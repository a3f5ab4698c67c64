#pragma once
// Orientations for a field of plates lying roughly flat: each plate's quad is laid into the
// x-z plane, tilted by up to maxTilt radians about a random horizontal axis and spun about y.

#include "engine/Vector4.h"

// Unit quaternion (x, y, z, w); three draws of the shared random generator.
Vector4 randomPlateOrientation(float maxTilt);
