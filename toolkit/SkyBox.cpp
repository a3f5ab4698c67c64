/*
 * Draws a textured box that surrounds the scene. init builds the program, its fixed render state,
 * the texture binding and the box once; draw then only refreshes the constants and issues the
 * call, so init has to come first and color may be changed between frames.
 */
#include "toolkit/SkyBox.h"

#include "engine/Adapter.h"
#include "engine/Camera.h"
#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/DrawCall.h"
#include "engine/Geometry.h"
#include "engine/Log.h"
#include "engine/Shader.h"
#include "toolkit/MeshBuilder.h"
#include "toolkit/ShaderLoader.h"
#include "toolkit/TextureCache.h"

void SkyBox::init(Adapter* adapter) {
  color = {1.0f, 1.0f, 1.0f, 1.0f};
  texture = loadTexture(adapter, "blue1024_nohdr.dds");

  shader = new Shader(adapter);
  ShaderEntryPoints entries;
  entries.vs = "mainVS";
  entries.ps = "mainPS";
  // The result is not tested here; a stage that cannot be loaded is recorded in
  // shaderLoadFailures.
  loadShader("base", entries, *shader);

  RenderStateDesc state{};
  // The camera looks at the box from within, so the front faces are culled and the inner sides
  // remain.
  state.flags = kRenderDepthTest | kRenderDepthWrite | kRenderCullFront;
  state.depthFunction = D3D11_COMPARISON_LESS_EQUAL;
  state.frontStencil.function = D3D11_COMPARISON_NEVER;
  state.backStencil.function = D3D11_COMPARISON_NEVER;
  shader->renderState = adapter->getRenderState(state);

  SamplerDesc sampler{};
  sampler.code = kSamplerBilinearWrap;
  sampler.minLod = -1e-37f;
  sampler.maxLod = 1e37f;
  sampler.maxAnisotropy = 8;
  shader->setTexture(0, texture, adapter->getSamplerState(sampler));

  box = new Geometry(adapter);
  MeshBuilder builder;
  builder.addBox({0.0f, 0.0f, 0.0f, 0.0f}, {1000.0f, 1000.0f, 1000.0f, 0.0f});
  builder.upload(*box, kResourceUsageImmutable);
  box->setFormat(adapter->defaultFormats[0], kGeometryTriangles | kGeometryIndex16);
  box->finalize();
}

void SkyBox::draw(Context* context, const Camera& camera) {
  ConstantBuffer* constants = shader->constantBuffers[0];
  KX_CHECK(constants != nullptr, "sky box program without constant buffer 0");
  Matrix4 viewProjection;
  camera.viewProjection(viewProjection);
  constants->map();
  // The box is built in world coordinates and needs no world matrix, so it stays round the origin
  // and does not follow the camera.
  constants->setMatrix("gWorldViewProj", viewProjection);
  constants->setVariable("gColor", color);
  constants->unmap();

  DrawCall call;
  call.shader = shader;
  call.geometry = box;
  context->draw(call);
}
