#pragma once

// Three floats, as vertex buffers of positions hold them.
struct Point3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

static_assert(sizeof(Point3) == 12);
