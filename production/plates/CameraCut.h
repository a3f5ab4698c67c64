#pragma once
// What a cut on the music sets: the shot, its speed and starting progress, and the figure's form.

#include <cstdint>

struct CameraCut {
  std::int32_t shotIndex;
  float speed;
  float progress;
  bool platesMode;
};

// The cut of the n-th "kamera!" event, or null for a count that cuts nothing.
const CameraCut* cameraCutFor(std::int32_t cutCount);
