/*
 * Builds and tears down what particle renderers share, and picks the concrete renderer for a kind.
 * The point sprite renderer, for one, calls loadProgram from its init and fills in geometry and
 * vertexFormat itself; the destructor here then releases all three.
 */
#include "toolkit/ParticleRenderer.h"

#include "engine/Adapter.h"
#include "engine/Geometry.h"
#include "engine/Log.h"
#include "engine/Shader.h"
#include "engine/VertexFormat.h"
#include "toolkit/InstancedMeshRenderer.h"
#include "toolkit/PointSpriteRenderer.h"
#include "toolkit/ShaderLoader.h"

ParticleRenderer::~ParticleRenderer() {
  delete shader;
  shader = nullptr;
  delete geometry;
  geometry = nullptr;
  deleteVertexFormat(vertexFormat);
}

void ParticleRenderer::loadProgram(Adapter* adapter, const char* name, const ShaderEntryPoints& entries,
                                   RenderStateFlags flags, BlendCode colorBlend) {
  shader = new Shader(adapter);
  loadShader(name, entries, *shader);
  RenderStateDesc state{};
  state.flags = flags;
  state.depthFunction = D3D11_COMPARISON_LESS_EQUAL;
  state.colorBlend[0] = colorBlend;
  state.frontStencil.function = D3D11_COMPARISON_NEVER;
  state.backStencil.function = D3D11_COMPARISON_NEVER;
  shader->renderState = adapter->getRenderState(state);
}

// Bit 1 is tested first, so kind 3 gives point sprites. The result still needs init before use,
// and the caller owns it.
ParticleRenderer* createParticleRenderer(std::int32_t kind) {
  if (kind & 1) return new PointSpriteRenderer;
  if (kind & 2) return new InstancedMeshRenderer;
  KX_CHECK(false, "particle renderer kind without a known bit");
  return nullptr;
}
