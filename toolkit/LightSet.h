#pragma once
// One scene's dynamic lights, drawn from the G-buffer additively (one, one, add) into whatever
// colour target the caller bound: point lights as sphere volumes scaled to twice their radius,
// directional lights as full-screen passes, line lights as spheres enclosing the segment. The
// volumes are drawn with front faces culled and no depth test, so a camera inside one is still
// lit. Each pass binds the G-buffer and writes the camera constants even when it has no light.

#include "engine/Geometry.h"
#include "engine/Shader.h"
#include "engine/Vector4.h"

#include <memory>
#include <vector>

class Adapter;
class Camera;
class Context;
class GBuffer;
class GpuResource;

struct PointLight {
  Vector4 position;
  Vector4 color;
  float radius = 0.0f;
  float brightness = 0.0f;
  bool enabled = false;
};

struct DirectionalLight {
  Vector4 direction;  // the way the light travels
  Vector4 color;
  bool enabled = false;
};

struct LineLight {
  Vector4 start;
  Vector4 end;
  Vector4 color;
  float radius = 0.0f;
  float brightness = 0.0f;
  bool enabled = false;
};

class LightSet {
public:
  // Set adapter first. Loads "pointLight" and builds the unit sphere volume (6 segments).
  void initPointLights();
  // Loads "dirlight".
  void initDirectionalLights();
  // Loads "lineLight"; the line lights share the sphere of initPointLights.
  void initLineLights();

  // The set keeps the record; the caller may change it later through pointLights.
  void addPointLight(const Vector4& position, const Vector4& color, float radius, float brightness, bool enabled);

  // One pass each, over the enabled lights in list order, reading depthTexture at slot 4.
  void renderPointLights(Context* context, const GBuffer& gBuffer, GpuResource* depthTexture, const Camera& camera);
  void renderDirectionalLights(Context* context, const GBuffer& gBuffer, GpuResource* depthTexture,
                               const Camera& camera);
  void renderLineLights(Context* context, const GBuffer& gBuffer, GpuResource* depthTexture, const Camera& camera);

  Adapter* adapter = nullptr;
  // Declared in reverse of their release: the directional, point and line records, the
  // point, directional and line programs, then the sphere.
  std::unique_ptr<Geometry> sphereVolume;
  std::unique_ptr<Shader> lineLightProgram;
  std::unique_ptr<Shader> directionalLightProgram;
  std::unique_ptr<Shader> pointLightProgram;
  std::vector<std::unique_ptr<LineLight>> lineLights;
  std::vector<std::unique_ptr<PointLight>> pointLights;
  std::vector<std::unique_ptr<DirectionalLight>> directionalLights;
};
