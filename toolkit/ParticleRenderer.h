#pragma once
// The GPU side of a particle system: rewrites its buffer from the live particles each frame and
// draws them in the scene's pass. Owns its program, geometry and vertex format.

#include "engine/Geometry.h"
#include "engine/RenderStateDesc.h"
#include "engine/Shader.h"
#include "engine/VertexFormat.h"
#include "toolkit/Particle.h"

#include <cstdint>
#include <memory>

class Adapter;
class Camera;
class Context;
struct ShaderEntryPoints;

class ParticleRenderer {
public:
  ParticleRenderer() = default;
  virtual ~ParticleRenderer() = default;
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  virtual void init(Adapter* adapter, std::int32_t maxCount) = 0;
  virtual void update(const Particle* particles, std::int32_t count) = 0;
  virtual void draw(Context* context, const Camera& camera, std::int32_t count) = 0;

  // Declared in reverse of their release: the shader, the geometry, then the vertex format.
  std::unique_ptr<VertexFormat> vertexFormat;
  std::unique_ptr<Geometry> geometry;
  std::unique_ptr<Shader> shader;

protected:
  // Loads the program and gives it a state of the flags and target-0 colour blend, depth
  // less-or-equal, both stencil functions never.
  void loadProgram(Adapter* adapter, const char* name, const ShaderEntryPoints& entries, RenderStateFlags flags,
                   BlendCode colorBlend);
};

// Kind bits: 1 point sprites, else 2 instanced meshes; neither is a programming error.
std::unique_ptr<ParticleRenderer> createParticleRenderer(std::int32_t kind);
