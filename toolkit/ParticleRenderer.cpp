#include "toolkit/ParticleRenderer.h"

#include "engine/Log.h"
#include "toolkit/InstancedMeshRenderer.h"
#include "toolkit/PointSpriteRenderer.h"

ParticleRenderer* createParticleRenderer(std::int32_t kind) {
  if (kind & 1) return new PointSpriteRenderer;
  if (kind & 2) return new InstancedMeshRenderer;
  KX_CHECK(false, "particle renderer kind without a known bit");
  return nullptr;
}
