#pragma once
// A large box round the world origin showing the environment cube from the inside.

#include "engine/Geometry.h"
#include "engine/Shader.h"
#include "engine/Vector4.h"

#include <memory>

class Adapter;
class Camera;
class Context;
class GpuResource;

class SkyBox {
public:
  void init(Adapter* adapter);
  void draw(Context* context, const Camera& camera);

  Vector4 color;
  GpuResource* texture = nullptr;  // owned by the texture cache
  // Declared in reverse of their release: the box, then the shader.
  std::unique_ptr<Shader> shader;
  std::unique_ptr<Geometry> box;
};
