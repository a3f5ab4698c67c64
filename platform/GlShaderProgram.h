#pragma once
// Stage bytecode translated once into a separable GL program, with what binding it needs:
// each combined (texture slot, sampler slot) pair of the stage and the GL unit it samples from.
// Constant buffer slot N of stage S is GL uniform binding S * kGlConstantBufferSlots + N.

#include "platform/ShaderBytecode.h"
#include "platform/WinTypes.h"

#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class GlDevice;

constexpr UINT kGlConstantBufferSlots = 14;
constexpr UINT kGlShaderResourceSlots = 16;
constexpr UINT kGlSamplerSlots = 16;
constexpr UINT kGlGraphicsStages = 5;

using GlStage = shader_bytecode::Stage;

struct GlSamplerBinding {
  GLuint unit;
  UINT textureSlot;
  INT samplerSlot;  // -1: texel fetches only, no sampler
  GLenum target;
};

struct GlStageInput {
  std::string semanticName;  // upper case, without the index
  UINT semanticIndex;
  UINT locations;  // a matrix or array takes several consecutive semantic indices
};

struct GlShaderProgram {
  GlShaderProgram() = default;
  GlShaderProgram(const GlShaderProgram&) = delete;
  GlShaderProgram& operator=(const GlShaderProgram&) = delete;
  ~GlShaderProgram();  // the device's context must be current

  GlStage stage = GlStage::Vertex;
  GLuint program = 0;
  std::vector<GlSamplerBinding> samplers;
};

// Vertex inputs of a vertex-stage blob (built-in values excluded). False for anything else.
bool glVertexInputs(const void* bytecode, SIZE_T length, std::vector<GlStageInput>* inputs);

// Translates and compiles a blob of the given stage, or reuses the program made from the same
// bytes while it is alive. Null (with a log line) when the blob is not valid for the stage.
class GlShaderCache {
public:
  std::shared_ptr<GlShaderProgram> program(GlDevice& gl, GlStage stage, const void* bytecode, SIZE_T length);
  // How many blobs have been translated and compiled so far.
  UINT translations() const { return translations_; }

private:
  std::map<std::pair<GlStage, std::string>, std::weak_ptr<GlShaderProgram>> programs_;
  UINT translations_ = 0;
};
