/*
 * Builds a box, texture and program once in init, then draws them each time with the camera's
 * current view-projection matrix. The render state and texture are set on the shader during init,
 * so draw only refreshes constant buffer 0 and issues one call. init must therefore run before
 * draw.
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
#include "toolkit/PassSetup.h"
#include "toolkit/TextureCache.h"

void SkyBox::init(Adapter* adapter) {
  color = {1.0f, 1.0f, 1.0f, 1.0f};
  texture = loadTexture(adapter, "blue1024_nohdr.dds");

  shader = loadPassProgram(adapter, "base", "mainVS", "mainPS");
  // The box is seen from within, so front faces are culled and the inward sides remain.
  shader->renderState =
      adapter->getRenderState(passRenderStateDesc(kRenderDepthTest | kRenderDepthWrite | kRenderCullFront, 0));
  shader->setTexture(0, texture, passSampler(adapter, kSamplerBilinearWrap));

  box = std::make_unique<Geometry>(adapter);
  MeshBuilder builder;
  builder.addBox({0.0f, 0.0f, 0.0f, 0.0f}, {1000.0f, 1000.0f, 1000.0f, 0.0f});
  builder.upload(*box, kResourceUsageImmutable);
  box->setFormat(adapter->defaultFormats[0].get(), kGeometryTriangles | kGeometryIndex16);
  box->finalize();
}

void SkyBox::draw(Context* context, const Camera& camera) {
  ConstantBuffer* constants = shader->constantBuffers[0].get();
  KX_CHECK(constants != nullptr, "sky box program without constant buffer 0");
  Matrix4 viewProjection;
  camera.viewProjection(viewProjection);
  constants->map();
  // No world matrix is multiplied in: the vertices already are world positions, and the box does
  // not follow the camera.
  constants->setMatrix("gWorldViewProj", viewProjection);
  constants->setVariable("gColor", color);
  constants->unmap();

  DrawCall call;
  call.shader = shader.get();
  call.geometry = box.get();
  context->draw(call);
}
