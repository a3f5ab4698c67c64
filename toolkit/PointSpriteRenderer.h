#pragma once
// Each particle as one point, expanded by the geometry stage into a camera-facing sprite;
// alpha blended, depth tested but not written.

#include "toolkit/ParticleRenderer.h"

// One vertex per particle (36 bytes).
struct PointSpriteVertex {
  float position[3];
  float color[4];
  float size[2];
};
static_assert(sizeof(PointSpriteVertex) == 36);

class PointSpriteRenderer final : public ParticleRenderer {
public:
  void init(Adapter* adapter, std::int32_t maxCount) override;
  void update(const Particle* particles, std::int32_t count) override;
  void draw(Context* context, const Camera& camera, std::int32_t count) override;
};
