#pragma once
// Gives a camera path its points over time.

#include "engine/Vector4.h"
#include "toolkit/BezierCurve.h"

class CameraController {
public:
  virtual Vector4 position(float time) = 0;

protected:
  ~CameraController() = default;
};

// Evaluates a scene-owned curve at the parameter the scene sets each frame; ignores the time.
class BezierCurvePositionController final : public CameraController {
public:
  Vector4 position(float time) override;

  const BezierCurve* curve = nullptr;
  float parameter = 0.0f;
};
