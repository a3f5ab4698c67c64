#pragma once
// The GPU side of a particle system: rewrites its buffer from the live particles each frame and
// draws them in the scene's pass. Owns its program, geometry and vertex format.

#include "engine/RenderStateDesc.h"
#include "toolkit/Particle.h"

#include <cstdint>

class Adapter;
class Camera;
class Context;
class Geometry;
class Shader;
class VertexFormat;
struct ShaderEntryPoints;

class ParticleRenderer {
public:
  ParticleRenderer() = default;
  // Deletes the shader, then the geometry, then the vertex format.
  virtual ~ParticleRenderer();
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  virtual void init(Adapter* adapter, std::int32_t maxCount) = 0;
  virtual void update(const Particle* particles, std::int32_t count) = 0;
  virtual void draw(Context* context, const Camera& camera, std::int32_t count) = 0;

  Shader* shader = nullptr;
  Geometry* geometry = nullptr;
  VertexFormat* vertexFormat = nullptr;

protected:
  // Loads the program and gives it a state of the flags and target-0 colour blend, depth
  // less-or-equal, both stencil functions never.
  void loadProgram(Adapter* adapter, const char* name, const ShaderEntryPoints& entries, RenderStateFlags flags,
                   BlendCode colorBlend);
};

// Kind bits: 1 point sprites, else 2 instanced meshes; neither is a programming error.
ParticleRenderer* createParticleRenderer(std::int32_t kind);
