#pragma once
// A large box round the world origin showing the environment cube from the inside.

#include "engine/Vector4.h"

class Adapter;
class Camera;
class Context;
class Geometry;
class GpuResource;
class Shader;

class SkyBox {
public:
  void init(Adapter* adapter);
  void draw(Context* context, const Camera& camera);

  Vector4 color;
  GpuResource* texture = nullptr;  // owned by the texture cache
  Geometry* box = nullptr;         // deleted by the owning scene
  Shader* shader = nullptr;        // deleted by the owning scene
};
