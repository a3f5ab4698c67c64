#pragma once
// Each particle as one instance of a unit quad with its own world matrix (size, orientation,
// position) and colour, drawn into the G-buffer.

#include "toolkit/ParticleRenderer.h"

// One instance per particle (80 bytes): world rows 0-3, then the colour.
struct ParticleInstance {
  float world[4][4];
  float color[4];
};
static_assert(sizeof(ParticleInstance) == 80);

class InstancedMeshRenderer final : public ParticleRenderer {
public:
  void init(Adapter* adapter, std::int32_t maxCount) override;
  void update(const Particle* particles, std::int32_t count) override;
  void draw(Context* context, const Camera& camera, std::int32_t count) override;
};
