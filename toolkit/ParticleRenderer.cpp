/*
 * Gives a particle renderer its shader program with a matching render state, and picks the
 * concrete renderer from the kind bits.
 */
#include "toolkit/ParticleRenderer.h"

#include "engine/Adapter.h"
#include "engine/Geometry.h"
#include "engine/Log.h"
#include "engine/Shader.h"
#include "engine/VertexFormat.h"
#include "toolkit/InstancedMeshRenderer.h"
#include "toolkit/PassSetup.h"
#include "toolkit/PointSpriteRenderer.h"
#include "toolkit/ShaderLoader.h"

void ParticleRenderer::loadProgram(Adapter* adapter, const char* name, const ShaderEntryPoints& entries,
                                   RenderStateFlags flags, BlendCode colorBlend) {
  shader = loadShaderProgram(adapter, name, entries);
  // The state is stored on the shader, so the program has to be loaded first.
  shader->renderState = adapter->getRenderState(passRenderStateDesc(flags, colorBlend));
}

std::unique_ptr<ParticleRenderer> createParticleRenderer(std::int32_t kind) {
  // Bit 1 is tested first, so kind 3 gives point sprites. The caller still has to run init.
  if (kind & 1) return std::make_unique<PointSpriteRenderer>();
  if (kind & 2) return std::make_unique<InstancedMeshRenderer>();
  KX_CHECK(false, "particle renderer kind without a known bit");
  return nullptr;
}
