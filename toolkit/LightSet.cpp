/*
 * Adds a scene's dynamic lights to the bound colour target, one draw per enabled light. Each
 * render method starts with beginPass, which binds the G-buffer and depth and writes the camera
 * constants to buffer 0; the loop then rewrites buffer 1 for each light and draws. Point and line
 * lights cover their area with a shared sphere, directional lights with the full screen. The init
 * method of a light type must run before its render method, and adapter must be set before either.
 */
#include "toolkit/LightSet.h"

#include "engine/Adapter.h"
#include "engine/Camera.h"
#include "engine/ConstantBuffer.h"
#include "engine/Context.h"
#include "engine/DrawCall.h"
#include "engine/Geometry.h"
#include "engine/Log.h"
#include "engine/Shader.h"
#include "toolkit/GBuffer.h"
#include "toolkit/MatrixInverse.h"
#include "toolkit/MeshBuilder.h"
#include "toolkit/PassSetup.h"

#include <cmath>

namespace {

std::unique_ptr<Shader> loadLightProgram(Adapter* adapter, const char* program, RenderStateFlags flags) {
  KX_CHECK(adapter != nullptr, "light set initialised without its adapter");
  std::unique_ptr<Shader> shader = loadPassProgram(adapter, program, "VS", "PS");
  // Replaces the state the loader gave the program; the blend is additive so that lights sum
  // whatever their order.
  shader->renderState = adapter->getRenderState(passRenderStateDesc(flags, kBlendAdditive));
  return shader;
}

// The start of every pass: G-buffer and depth bound, the camera constants written. Gives the
// view-projection matrix.
Matrix4 beginPass(Shader* program, const GBuffer& gBuffer, GpuResource* depthTexture, const Camera& camera) {
  KX_CHECK(program != nullptr, "light pass drawn before its init");
  gBuffer.bind(*program);
  program->setTexture(4, depthTexture, passSampler(program->adapter, kSamplerPointWrap));
  Matrix4 viewProjection;
  camera.viewProjection(viewProjection);
  ConstantBuffer& constants = passConstants(*program, 0);
  constants.map();
  // The inverse matrix lets the shader turn a pixel's screen position and depth back into a world
  // position.
  setCameraConstants(constants, inverse(viewProjection), camera.basis(), camera.eye);
  constants.unmap();
  return viewProjection;
}

// Uniform scale, then translation to centre.
Matrix4 volumeWorld(float scale, const Vector4& centre) {
  // For row vectors the translation sits in row 3, so it is applied after the scale and is not
  // scaled itself.
  Matrix4 world = Matrix4::scaling(scale, scale, scale);
  world.m[3][0] = centre.x;
  world.m[3][1] = centre.y;
  world.m[3][2] = centre.z;
  return world;
}

void drawVolume(Context* context, Shader& program, Geometry& volume) {
  DrawCall call;
  call.shader = &program;
  call.geometry = &volume;
  context->draw(call);
}

}  // namespace

void LightSet::initPointLights() {
  // Culling front faces leaves the far side of the sphere, which covers each pixel once; drawing
  // both sides would add the light twice.
  pointLightProgram = loadLightProgram(adapter, "pointLight", kRenderCullFront);
  MeshBuilder builder;
  builder.addSphere({0.0f, 0.0f, 0.0f, 0.0f}, 1.0f, 6);
  sphereVolume = std::make_unique<Geometry>(adapter);
  builder.upload(*sphereVolume, kResourceUsageImmutable);
  sphereVolume->setFormat(adapter->defaultFormats[0].get(), kGeometryTriangles | kGeometryIndex16);
  sphereVolume->finalize();
  builder.clear();
}

void LightSet::initDirectionalLights() {
  directionalLightProgram = loadLightProgram(adapter, "dirlight", kRenderCullBack);
}

// Builds no volume of its own, so initPointLights must also have run before line lights are drawn.
void LightSet::initLineLights() { lineLightProgram = loadLightProgram(adapter, "lineLight", kRenderCullFront); }

void LightSet::addPointLight(const Vector4& position, const Vector4& color, float radius, float brightness,
                             bool enabled) {
  // Each record has its own allocation, so a pointer to a light stays valid when the list grows.
  pointLights.push_back(std::make_unique<PointLight>(PointLight{position, color, radius, brightness, enabled}));
}

void LightSet::renderPointLights(Context* context, const GBuffer& gBuffer, GpuResource* depthTexture,
                                 const Camera& camera) {
  const Matrix4 viewProjection = beginPass(pointLightProgram.get(), gBuffer, depthTexture, camera);
  for (const auto& light : pointLights) {
    if (!light->enabled) continue;
    ConstantBuffer& constants = passConstants(*pointLightProgram, 1);
    constants.map();
    // World first, then view-projection. For radius 3 at (10, 0, 0) the scale is 6, and the volume
    // point (1, 0, 0) lands at x = 6 + 10 = 16.
    constants.setMatrix("gWorldViewProj", volumeWorld(2.0f * light->radius, light->position) * viewProjection);
    constants.setVariable("gLightPos", light->position);
    constants.setVariable("gLightCol", light->color);
    constants.setVariable("gLightRadius", light->radius);
    constants.setVariable("gLightBrightness", light->brightness);
    constants.unmap();
    drawVolume(context, *pointLightProgram, *sphereVolume);
  }
}

void LightSet::renderDirectionalLights(Context* context, const GBuffer& gBuffer, GpuResource* depthTexture,
                                       const Camera& camera) {
  // The returned matrix is not needed, as a full-screen draw has no volume to place.
  beginPass(directionalLightProgram.get(), gBuffer, depthTexture, camera);
  for (const auto& light : directionalLights) {
    if (!light->enabled) continue;
    ConstantBuffer& constants = passConstants(*directionalLightProgram, 1);
    constants.map();
    constants.setVariable("gLightDir", light->direction);
    constants.setVariable("gLightColor", light->color);
    constants.unmap();
    context->drawFullScreen(directionalLightProgram.get(), 3);
  }
}

void LightSet::renderLineLights(Context* context, const GBuffer& gBuffer, GpuResource* depthTexture,
                                const Camera& camera) {
  const Matrix4 viewProjection = beginPass(lineLightProgram.get(), gBuffer, depthTexture, camera);
  for (const auto& light : lineLights) {
    if (!light->enabled) continue;
    ConstantBuffer& constants = passConstants(*lineLightProgram, 1);
    // The sphere is centred on the middle of the segment and must reach half the length plus the
    // radius. For a segment from (0, 0, 0) to (4, 0, 0) with radius 1 the middle is (2, 0, 0), the
    // needed reach is 3 and the scale below is 2 + 8 = 10. When both ends coincide the length is 0
    // and the volume equals that of a point light.
    const Vector4 middle = (light->start + light->end) * 0.5f;
    const Vector4 segment = light->end - light->start;
    const float length = std::sqrt(dot3(segment, segment));
    constants.map();
    constants.setMatrix("gWorldViewProj",
                        volumeWorld(2.0f * light->radius + 2.0f * length, middle) * viewProjection);
    constants.setVariable("gLightPos1", light->start);
    constants.setVariable("gLightPos2", light->end);
    constants.setVariable("gLightCol", light->color);
    constants.setVariable("gLightRadius", light->radius);
    constants.setVariable("gLightBrightness", light->brightness);
    constants.unmap();
    drawVolume(context, *lineLightProgram, *sphereVolume);
  }
}
