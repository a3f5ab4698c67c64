#pragma once
// Stage bytecode translated once into a separable GL program, with what binding it needs:
// each combined (texture slot, sampler slot) pair of the stage and the GL unit it samples from.
// Constant buffer slot N of stage S is GL uniform binding S * kGlConstantBufferSlots + N.
//
// Values passed between stages keep the front end's locations: declaration order, as Direct3D's
// registers. A chain whose consumer declares its inputs otherwise, or reads fewer components of
// a value than its producer writes, gets a variant of the consumer with the producer's locations
// and widths (GlPipelineCache).

#include "platform/ShaderBytecode.h"
#include "platform/WinTypes.h"

#include <epoxy/gl.h>

#include <cstdint>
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

// "vertex", "hull", "domain", "geometry", "pixel" or "compute".
const char* glStageName(GlStage stage);

struct GlSamplerBinding {
  GLuint unit;
  UINT textureSlot;
  INT samplerSlot;  // -1: texel fetches only, no sampler
  GLenum target;
};

// A vertex input, or a value passed between stages.
struct GlStageValue {
  std::string semanticName;  // upper case, without the index
  UINT semanticIndex;
  UINT locations;  // a matrix or array takes several consecutive semantic indices and locations
  UINT components;  // at each location: 1 to 4
  UINT location = 0;
  bool patch = false;  // per patch rather than per control point
};

// "TEXCOORD1"
std::string glValueName(const GlStageValue& value);
// The producer's output holding the consumer's input, or null when no output holds all of it.
const GlStageValue* glProducerValue(const std::vector<GlStageValue>& outputs, const GlStageValue& input);
// First location of the producer's output holding the consumer's input, or -1 when no output
// holds all of it.
GLint glProducerLocation(const std::vector<GlStageValue>& outputs, const GlStageValue& input);
// Whether the input, a scalar or vector, reads fewer components than the output writes: GL then
// needs the input declared at the output's width.
bool glReadsNarrower(const GlStageValue& output, const GlStageValue& input);

struct GlShaderProgram : std::enable_shared_from_this<GlShaderProgram> {
  GlShaderProgram() = default;
  GlShaderProgram(const GlShaderProgram&) = delete;
  GlShaderProgram& operator=(const GlShaderProgram&) = delete;
  ~GlShaderProgram();  // the device's context must be current

  GlStage stage = GlStage::Vertex;
  GLuint program = 0;
  std::uint64_t serial = 0;  // unique for the process
  std::vector<GlSamplerBinding> samplers;
  // Values taken from the previous stage and handed to the next (built-in values excluded;
  // none for vertex inputs and pixel outputs).
  std::vector<GlStageValue> inputs;
  std::vector<GlStageValue> outputs;
  GLenum inputPrimitive = GL_NONE;  // geometry stage: GL_POINTS, GL_LINES, GL_TRIANGLES or an adjacency form
  std::vector<std::uint32_t> bytecode;  // kept for variants
};

// Vertex inputs of a vertex-stage blob (built-in values excluded). False for anything else.
bool glVertexInputs(const void* bytecode, SIZE_T length, std::vector<GlStageValue>* inputs);

// Translates and compiles a blob of the given stage once: the program is kept for the device's
// life (up to a number of stages far beyond a program's) and shared by every shader made from
// the same bytes. Null (with a log line) when the blob is not a valid module of the stage.
class GlShaderCache {
public:
  std::shared_ptr<GlShaderProgram> program(GlDevice& gl, GlStage stage, const void* bytecode, SIZE_T length);
  // The program's stage with its inputs at the producer's output locations. Null (with a log
  // line) when it cannot be built.
  std::shared_ptr<GlShaderProgram> variant(GlDevice& gl, const GlShaderProgram& consumer,
                                           const std::vector<GlStageValue>& producerOutputs);
  // How many blobs and variants have been translated and compiled so far.
  UINT translations() const { return translations_; }
  // Lets go of every program; the device's context must be current.
  void clear() { programs_.clear(); }

private:
  std::map<std::pair<GlStage, std::string>, std::shared_ptr<GlShaderProgram>> programs_;
  UINT translations_ = 0;
};
