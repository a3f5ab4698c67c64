#pragma once
// Carries an attractor's local target points into the world at a time t.

#include "engine/Matrix4.h"
#include "engine/Vector4.h"

class AttractorTransformProvider {
public:
  virtual Matrix4 rotation(float t) = 0;
  virtual Vector4 translation(float t) = 0;

protected:
  ~AttractorTransformProvider() = default;
};

// Turns about Y then X at its speeds from random phases (two draws per rotation), and orbits a
// centre.
class RotatorAttractorTransformProvider final : public AttractorTransformProvider {
public:
  Matrix4 rotation(float t) override;
  Vector4 translation(float t) override;

  Vector4 center;
  Vector4 rotationSpeed;
  Vector4 orbitFrequency;
  float orbitRadius = 0.0f;
};
