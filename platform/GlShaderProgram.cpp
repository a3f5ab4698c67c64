/*
 * Translates SPIR-V stages into separable GL programs and decides how values match between stages.
 * GlShaderCache::program() validates a blob and passes it to translate(), which remaps bindings
 * and locations, emits GLSL through SPIRV-Cross and links it. variant() sends a program's kept
 * bytecode down the same path with a producer's outputs, so that its inputs are widened and moved
 * to fit. glProducerValue() holds the matching rule used both here and when a pipeline is linked.
 * Deleting a program needs the device's context current, so the last reference must be dropped
 * under it.
 */
#include "platform/GlShaderProgram.h"

#include "platform/GlDevice.h"
#include "platform/GlLog.h"
#include "platform/SpirvInputWidening.h"

#include <spirv_glsl.hpp>

#include <atomic>
#include <exception>
#include <optional>

namespace {

using shader_bytecode::kSamplerBindingBase;
using shader_bytecode::kTextureBindingBase;

// Far more distinct stages than a program has.
constexpr std::size_t kKeptPrograms = 512;

std::vector<uint32_t> wordsOf(const void* bytecode, SIZE_T length) {
  // Copying gives the words proper alignment whatever the blob's address. Leftover bytes are
  // dropped: a length of 10 gives 2 words.
  std::vector<uint32_t> words(length / 4);
  std::memcpy(words.data(), bytecode, words.size() * 4);
  return words;
}

GLenum glShaderType(GlStage stage) {
  switch (stage) {
    case GlStage::Vertex: return GL_VERTEX_SHADER;
    case GlStage::Hull: return GL_TESS_CONTROL_SHADER;
    case GlStage::Domain: return GL_TESS_EVALUATION_SHADER;
    case GlStage::Geometry: return GL_GEOMETRY_SHADER;
    case GlStage::Pixel: return GL_FRAGMENT_SHADER;
    case GlStage::Compute: return GL_COMPUTE_SHADER;
  }
  return GL_NONE;
}

// Stage index for uniform bindings and texture units; compute never runs beside the others.
UINT stageIndex(GlStage stage) { return stage == GlStage::Compute ? 0 : static_cast<UINT>(stage); }

// Locations a value takes: one per matrix column and per array element.
UINT locationCount(const spirv_cross::SPIRType& type) {
  UINT count = type.columns > 1 ? type.columns : 1;
  // An array of 3 matrices with 4 columns takes 12 locations. A size that is not a literal is an
  // id rather than a number, so it counts as 1.
  for (std::size_t i = 0; i < type.array.size(); ++i) count *= type.array_size_literal[i] ? type.array[i] : 1;
  return count;
}

GLenum samplerTarget(const spirv_cross::SPIRType& type) {
  const bool arrayed = type.image.arrayed;
  switch (type.image.dim) {
    case spv::Dim1D: return arrayed ? GL_TEXTURE_1D_ARRAY : GL_TEXTURE_1D;
    case spv::Dim3D: return GL_TEXTURE_3D;
    case spv::DimCube: return arrayed ? GL_TEXTURE_CUBE_MAP_ARRAY : GL_TEXTURE_CUBE_MAP;
    default: return arrayed ? GL_TEXTURE_2D_ARRAY : GL_TEXTURE_2D;
  }
}

std::vector<GlStageValue> stageInputs(const spirv_cross::Compiler& compiler, const spirv_cross::ShaderResources& resources) {
  std::vector<GlStageValue> inputs;
  for (const auto& input : resources.stage_inputs) {
    const std::string& semantic = compiler.get_decoration_string(input.id, spv::DecorationUserSemantic);
    // A variable without a semantic goes by its own name. Testing for "SV_" at position 0 then
    // leaves out built-in values, which take no vertex attribute.
    const GlSemantic split = glSplitSemantic(semantic.empty() ? input.name : semantic);
    if (split.name.rfind("SV_", 0) == 0) continue;
    const spirv_cross::SPIRType& type = compiler.get_type(input.type_id);
    inputs.push_back({split.name, split.index, locationCount(type), type.vecsize});
  }
  return inputs;
}

// Geometry and tessellation inputs (and hull outputs) hold one value per vertex.
bool perVertexInputs(GlStage stage) {
  return stage == GlStage::Hull || stage == GlStage::Domain || stage == GlStage::Geometry;
}

// The value a stage input or output with a semantic passes (none for a variable without one).
std::optional<GlStageValue> stageValue(const spirv_cross::Compiler& compiler, const spirv_cross::Resource& variable,
                                       bool perVertex) {
  const std::string& semantic = compiler.get_decoration_string(variable.id, spv::DecorationUserSemantic);
  if (semantic.empty()) return std::nullopt;
  const GlSemantic split = glSplitSemantic(semantic);
  spirv_cross::SPIRType type = compiler.get_type(variable.type_id);
  const bool patch = compiler.has_decoration(variable.id, spv::DecorationPatch);
  if (perVertex && !patch && !type.array.empty()) {
    // SPIRV-Cross keeps the outermost dimension last, and that is the one counting vertices. A
    // geometry input of float4[3] becomes a plain float4 with 1 location. Per-patch values skip
    // this, as their arrays belong to the value itself.
    type.array.pop_back();
    type.array_size_literal.pop_back();
  }
  return GlStageValue{split.name, split.index, locationCount(type), type.vecsize, 0, patch};
}

// Declares the stage's inputs that read fewer components than the producer writes at the
// producer's width; false (with a log line) when the module cannot be rewritten so.
bool widenToProducer(GlStage stage, const std::vector<GlStageValue>& producer, std::vector<std::uint32_t>& bytecode) {
  std::vector<SpirvWidenedInput> widened;
  {
    const spirv_cross::Compiler reader(bytecode);
    for (const auto& input : reader.get_shader_resources().stage_inputs) {
      const std::optional<GlStageValue> value = stageValue(reader, input, perVertexInputs(stage));
      const GlStageValue* output = value ? glProducerValue(producer, *value) : nullptr;
      // An input with no matching output is passed over here; remapResources refuses it later with
      // a log line.
      if (output && glReadsNarrower(*output, *value)) widened.push_back({input.id, output->components});
    }
  }
  std::string why;
  // With nothing to widen, the bytecode stays as it is and the result is success.
  if (widened.empty() || widenSpirvInputs(bytecode, widened, &why)) return true;
  glLayerLog("%s stage: cannot read the previous stage's values at their width: %s", glStageName(stage), why.c_str());
  return false;
}

// Everything the translation needs to change in the module; false when it cannot be bound.
bool remapResources(GlDevice& gl, GlStage stage, const std::vector<GlStageValue>* producer,
                    spirv_cross::CompilerGLSL& compiler, GlShaderProgram& out) {
  const spirv_cross::ShaderResources resources = compiler.get_shader_resources();
  const UINT base = stageIndex(stage);
  for (const auto& buffer : resources.uniform_buffers) {
    const uint32_t slot = compiler.get_decoration(buffer.id, spv::DecorationBinding);
    if (slot >= kGlConstantBufferSlots) {
      glLayerLog("%s stage: constant buffer register b%u is beyond b%u", glStageName(stage), slot, kGlConstantBufferSlots - 1);
      return false;
    }
    // Each graphics stage gets its own run of 14 bindings: register b2 of the pixel stage, index
    // 4, lands on 4 * 14 + 2 = 58. Compute shares the vertex stage's run.
    compiler.set_decoration(buffer.id, spv::DecorationBinding, base * kGlConstantBufferSlots + slot);
    // Descriptor sets do not exist in OpenGL GLSL, so just the flat binding is kept.
    compiler.unset_decoration(buffer.id, spv::DecorationDescriptorSet);
  }

  // Vertex inputs take the device's attribute location for their semantic.
  if (stage == GlStage::Vertex) {
    for (const auto& input : resources.stage_inputs) {
      const std::string& semantic = compiler.get_decoration_string(input.id, spv::DecorationUserSemantic);
      const GlSemantic split = glSplitSemantic(semantic.empty() ? input.name : semantic);
      const UINT count = locationCount(compiler.get_type(input.type_id));
      // Locations come from a table on the device rather than from the module, with one asked for
      // per matrix column or array element.
      const GLint location = gl.attributes.locate(split.name, split.index, count);
      if (location < 0) {
        glLayerLog("vertex stage: no attribute location left for input %s%u", split.name.c_str(), split.index);
        return false;
      }
      compiler.set_decoration(input.id, spv::DecorationLocation, static_cast<uint32_t>(location));
    }
  }
  // Values passed between stages keep their locations, or inputs take the producer's.
  auto describe = [&](const spirv_cross::SmallVector<spirv_cross::Resource>& variables, bool perVertex,
                      const std::vector<GlStageValue>* producer, std::vector<GlStageValue>& values) {
    for (const auto& variable : variables) {
      std::optional<GlStageValue> value = stageValue(compiler, variable, perVertex);
      if (!value) continue;
      // Without a producer the declared location is the only one there is, so a value lacking it
      // cannot be placed.
      if (!producer && !compiler.has_decoration(variable.id, spv::DecorationLocation)) {
        glLayerLog("%s stage: the value %s has no location", glStageName(stage), glValueName(*value).c_str());
        return false;
      }
      const GLint location = producer ? glProducerLocation(*producer, *value)
                                      : static_cast<GLint>(compiler.get_decoration(variable.id, spv::DecorationLocation));
      if (location < 0) {
        glLayerLog("%s stage: the previous stage does not write the value %s", glStageName(stage),
                   glValueName(*value).c_str());
        return false;
      }
      // The recorded value and the module get the same location, since later stages are matched
      // against the recorded one.
      value->location = static_cast<UINT>(location);
      compiler.set_decoration(variable.id, spv::DecorationLocation, value->location);
      compiler.unset_decoration(variable.id, spv::DecorationComponent);
      values.push_back(std::move(*value));
    }
    return true;
  };
  // Vertex inputs were placed above and pixel outputs go to no further stage, so neither is
  // recorded in the program's value lists.
  if (stage != GlStage::Vertex && !describe(resources.stage_inputs, perVertexInputs(stage), producer, out.inputs))
    return false;
  // Outputs get no producer even in a variant: they keep their own locations, and the following
  // stage can still be matched to them. Hull outputs are arrays over control points, hence the
  // per-vertex flag.
  if (stage != GlStage::Pixel && !describe(resources.stage_outputs, stage == GlStage::Hull, nullptr, out.outputs))
    return false;

  const spirv_cross::VariableID dummy = compiler.build_dummy_sampler_for_combined_images();
  compiler.build_combined_image_samplers();
  const auto& combined = compiler.get_combined_image_samplers();
  // Each pair takes one unit, so this bound keeps a stage from running into the units of the next.
  if (combined.size() > kGlShaderResourceSlots) {
    glLayerLog("%s stage: more than %u texture and sampler pairs", glStageName(stage), kGlShaderResourceSlots);
    return false;
  }
  const UINT unitBase = base * kGlShaderResourceSlots;
  for (std::size_t k = 0; k < combined.size(); ++k) {
    const auto& pair = combined[k];
    const uint32_t textureBinding = compiler.get_decoration(pair.image_id, spv::DecorationBinding);
    const bool fetchOnly = dummy != 0 && pair.sampler_id == dummy;
    // A fetch has no sampler register; the base value just lets it through the range test below,
    // and -1 is recorded as its slot.
    const uint32_t samplerBinding = fetchOnly ? kSamplerBindingBase : compiler.get_decoration(pair.sampler_id, spv::DecorationBinding);
    if (textureBinding < kTextureBindingBase || textureBinding >= kTextureBindingBase + kGlShaderResourceSlots ||
        samplerBinding < kSamplerBindingBase || samplerBinding >= kSamplerBindingBase + kGlSamplerSlots) {
      glLayerLog("%s stage: texture or sampler register outside t0-t15, s0-s15", glStageName(stage));
      return false;
    }
    // Units follow the order of the pairs, not the texture slots: the third pair of the pixel
    // stage gets 4 * 16 + 2 = 66. A texture read through two samplers takes two units.
    const auto unit = static_cast<GLuint>(unitBase + k);
    out.samplers.push_back({unit, textureBinding - kTextureBindingBase,
                            fetchOnly ? -1 : static_cast<INT>(samplerBinding - kSamplerBindingBase),
                            samplerTarget(compiler.get_type_from_variable(pair.combined_id))});
    compiler.set_decoration(pair.combined_id, spv::DecorationBinding, unit);
    compiler.unset_decoration(pair.combined_id, spv::DecorationDescriptorSet);
  }
  return true;
}

GLenum inputPrimitive(const spirv_cross::Bitset& modes) {
  if (modes.get(spv::ExecutionModeInputPoints)) return GL_POINTS;
  if (modes.get(spv::ExecutionModeInputLines)) return GL_LINES;
  if (modes.get(spv::ExecutionModeInputLinesAdjacency)) return GL_LINES_ADJACENCY;
  if (modes.get(spv::ExecutionModeInputTrianglesAdjacency)) return GL_TRIANGLES_ADJACENCY;
  // Plain triangles, and a module that names none of the modes above, end here.
  return GL_TRIANGLES;
}

// The stage's program; with a producer, its inputs take the producer's output locations and widths.
std::shared_ptr<GlShaderProgram> translate(GlDevice& gl, GlStage stage, std::vector<std::uint32_t> bytecode,
                                           const std::vector<GlStageValue>* producer = nullptr) {
  static std::atomic<std::uint64_t> serials{0};
  auto out = std::make_shared<GlShaderProgram>();
  out->stage = stage;
  // The increment comes first, so the first serial is 1 and 0 stays free for an absent stage in
  // the pipeline cache's key.
  out->serial = ++serials;
  std::string glsl;
  try {
    // Widening has to come before the compiler is built, because the compiler parses the words it
    // is given. The vector is this function's own copy, so the consumer's bytecode does not
    // change.
    if (producer && !widenToProducer(stage, *producer, bytecode)) return nullptr;
    spirv_cross::CompilerGLSL compiler(bytecode);
    if (!remapResources(gl, stage, producer, compiler, *out)) return nullptr;
    if (stage == GlStage::Geometry) out->inputPrimitive = inputPrimitive(compiler.get_execution_mode_bitset());
    // Without this mode the module no longer asks for an upper-left origin, and fragment
    // coordinates keep GL's lower-left one.
    if (stage == GlStage::Pixel) compiler.unset_execution_mode(spv::ExecutionModeOriginUpperLeft);
    spirv_cross::CompilerGLSL::Options options;
    options.version = 450;
    options.es = false;
    // Separable programs need their built-in interface blocks redeclared, which this option makes
    // the GLSL do.
    options.separate_shader_objects = true;
    options.enable_420pack_extension = true;
    // Depth range and y direction pass through as the bytecode computes them.
    options.vertex.fixup_clipspace = false;
    options.vertex.flip_vert_y = false;
    // The instance number then starts at 0 for each draw, whatever the base instance, as Direct3D
    // defines SV_InstanceID.
    options.vertex.support_nonzero_base_instance = false;
    compiler.set_common_options(options);
    glsl = compiler.compile();
  } catch (const std::exception& e) {
    glLayerLog("%s stage: cannot translate the bytecode: %s", glStageName(stage), e.what());
    return nullptr;
  }
  gl.makeCurrent();
  const char* source = glsl.c_str();
  // Compiles and links in one call, so compile errors also show up as a failed link and in the
  // program's log.
  out->program = glCreateShaderProgramv(glShaderType(stage), 1, &source);
  GLint linked = GL_FALSE;
  glGetProgramiv(out->program, GL_LINK_STATUS, &linked);
  if (!linked) {
    GLchar log[2048] = {};
    glGetProgramInfoLog(out->program, sizeof log, nullptr, log);
    glLayerLog("%s stage: GL program failed to build: %s\n%s", glStageName(stage), log, source);
    // Dropping the last reference here deletes the failed program while the context is still
    // current.
    return nullptr;
  }
  out->bytecode = std::move(bytecode);
  return out;
}

}  // namespace

const char* glStageName(GlStage stage) {
  static const char* const names[] = {"vertex", "hull", "domain", "geometry", "pixel", "compute"};
  // Indexed by the enum's value, so the names must stay in the order of Stage.
  return names[static_cast<int>(stage)];
}

GlShaderProgram::~GlShaderProgram() {
  if (program) glDeleteProgram(program);
}

std::string glValueName(const GlStageValue& value) { return value.semanticName + std::to_string(value.semanticIndex); }

const GlStageValue* glProducerValue(const std::vector<GlStageValue>& outputs, const GlStageValue& input) {
  for (const GlStageValue& output : outputs) {
    // The output must cover the input's whole range of indices. An output TEXCOORD0 with 4
    // locations holds an input TEXCOORD2 with 2, as 2 + 2 <= 4, but not TEXCOORD3 with 2, as 3 + 2
    // > 4. Component counts are not compared here; glReadsNarrower does that.
    if (output.patch == input.patch && output.semanticName == input.semanticName &&
        input.semanticIndex >= output.semanticIndex &&
        input.semanticIndex + input.locations <= output.semanticIndex + output.locations)
      return &output;
  }
  return nullptr;
}

GLint glProducerLocation(const std::vector<GlStageValue>& outputs, const GlStageValue& input) {
  const GlStageValue* output = glProducerValue(outputs, input);
  // If that output starts at location 5, TEXCOORD2 is read from 5 + 2 - 0 = 7.
  return output ? static_cast<GLint>(output->location + input.semanticIndex - output->semanticIndex) : -1;
}

bool glReadsNarrower(const GlStageValue& output, const GlStageValue& input) {
  // Matrices and arrays, which take more than one location, are never reported as narrower.
  return input.locations == 1 && input.components < output.components;
}

bool glVertexInputs(const void* bytecode, SIZE_T length, std::vector<GlStageValue>* inputs) {
  if (shader_bytecode::stageOf(bytecode, length) != GlStage::Vertex) return false;
  try {
    // Parsing throws on a module it cannot read. The caller's vector is assigned only after the
    // inputs have been gathered, so a failure leaves it as it was.
    spirv_cross::Compiler compiler(wordsOf(bytecode, length));
    *inputs = stageInputs(compiler, compiler.get_shader_resources());
    return true;
  } catch (const std::exception& e) {
    glLayerLog("vertex stage: cannot read the bytecode: %s", e.what());
    return false;
  }
}

std::shared_ptr<GlShaderProgram> GlShaderCache::program(GlDevice& gl, GlStage stage, const void* bytecode, SIZE_T length) {
  // The key holds the blob's full bytes, zeros included, so equal blobs at different addresses
  // share one program and different ones cannot be confused.
  std::pair<GlStage, std::string> key{stage, std::string(static_cast<const char*>(bytecode), length)};
  // A hit skips validation, since only blobs that passed it and were translated get stored.
  if (auto it = programs_.find(key); it != programs_.end()) return it->second;
  std::string why;
  const auto actual = shader_bytecode::validatedStage(bytecode, length, &why);
  if (!actual || *actual != stage) {
    glLayerLog("creating a %s shader: the bytecode is not a valid %s stage%s%s", glStageName(stage), glStageName(stage),
               why.empty() ? "" : ": ", why.c_str());
    return nullptr;
  }
  auto made = translate(gl, stage, wordsOf(bytecode, length));
  if (!made) return nullptr;
  ++translations_;
  // A count of 1 means the map holds the only reference. Programs still in use stay, so the map
  // can grow past the limit. The new program is added afterwards and cannot be dropped by this
  // pass.
  if (programs_.size() >= kKeptPrograms) {
    // Past the programs a demo has: let go of those no shader uses (the context is current).
    std::erase_if(programs_, [](const auto& entry) { return entry.second.use_count() == 1; });
  }
  programs_.emplace(std::move(key), made);
  return made;
}

std::shared_ptr<GlShaderProgram> GlShaderCache::variant(GlDevice& gl, const GlShaderProgram& consumer,
                                                        const std::vector<GlStageValue>& producerOutputs) {
  // The result is not stored here: each call builds a new program that belongs to the caller, and
  // the pipeline cache keeps it with its chain.
  auto made = translate(gl, consumer.stage, consumer.bytecode, &producerOutputs);
  if (made) ++translations_;
  return made;
}
