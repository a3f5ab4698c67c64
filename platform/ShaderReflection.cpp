// Reads constant buffers, resource bindings and signatures from a SPIR-V stage module with
// SPIRV-Cross, in the terms Direct3D reflection uses.

#include "platform/ShaderReflection.h"

#include <spirv_cross/spirv_cross.hpp>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <stdexcept>

namespace {

using spirv_cross::Compiler;
using spirv_cross::SPIRType;

// Describes a SPIR-V stage module in Direct3D terms. reflectShaderBytecode validates the blob,
// lets SPIRV-Cross list the resources the entry point uses, and hands each list to a helper for
// buffers, bindings or signatures. Buffer sizes come from a recursion through structs, arrays and
// matrices that carries a depth count. Helpers throw on a layout they refuse, and one catch at the
// end turns that into an empty result with a reason. Buffer totals are rounded up to whole
// registers, so 68 becomes 80 and 64 stays 64.
UINT roundUp16(UINT value) { return (value + 15u) & ~15u; }

// Direct3D's largest constant buffer; larger layouts in a module are an error, never a wrap.
constexpr uint64_t kMaxBufferBytes = 4096 * 16;

// Takes 64 bits so that callers can add and multiply before the check without wrapping. 65536
// passes and 65537 throws.
UINT checkedSize(uint64_t bytes) {
  if (bytes > kMaxBufferBytes) throw std::runtime_error("constant buffer layout larger than 64 KiB");
  return static_cast<UINT>(bytes);
}

// Nesting of arrays and structs beyond this is refused rather than followed.
constexpr unsigned kMaxTypeDepth = 32;

// Bytes a value occupies in Direct3D's cbuffer layout, without the padding after its last
// register: arrays and matrices fill whole 16-byte registers except the last one.
UINT d3dSize(const Compiler& compiler, spirv_cross::TypeID typeId, bool rowMajor, UINT matrixStride, unsigned depth);

// Row order and matrix stride are decorations of the struct member, not of its type, so they are
// read here and passed down through any arrays to the matrix itself. The stride is asked for only
// when the member is a matrix, because SPIRV-Cross throws if it is not set.
UINT d3dMemberSize(const Compiler& compiler, const SPIRType& type, uint32_t member, unsigned depth = 0) {
  const bool rowMajor = compiler.has_member_decoration(type.self, member, spv::DecorationRowMajor);
  const UINT stride = compiler.get_type(type.member_types[member]).columns > 1
                          ? compiler.type_struct_member_matrix_stride(type, member)
                          : 0;
  return d3dSize(compiler, type.member_types[member], rowMajor, stride, depth + 1);
}

// Takes the furthest end of any member, so members need not be listed in offset order. A float4x4
// at 0, a float3 at 64 and a float at 76 end at 64, 76 and 80, which gives 80. A struct without
// members gives 0.
UINT d3dStructSize(const Compiler& compiler, const SPIRType& type, unsigned depth = 0) {
  uint64_t end = 0;
  for (uint32_t i = 0; i < type.member_types.size(); ++i)
    end = std::max(end, uint64_t{compiler.type_struct_member_offset(type, i)} + d3dMemberSize(compiler, type, i, depth));
  return checkedSize(end);
}

UINT d3dSize(const Compiler& compiler, spirv_cross::TypeID typeId, bool rowMajor, UINT matrixStride, unsigned depth) {
  // Each member or array level adds one to the depth, which bounds the recursion for hostile or
  // odd nesting.
  if (depth > kMaxTypeDepth) throw std::runtime_error("types nested too deeply");
  const SPIRType& type = compiler.get_type(typeId);
  // Arrays are tested first because an array type also carries the base type, columns and vector
  // size of its element. Each step peels the outermost dimension, the last one in the list, and
  // parent_type is the type without it.
  if (!type.array.empty()) {
    // When the flag is false the stored value is the id of a constant, not a length.
    if (!type.array_size_literal.back()) throw std::runtime_error("array sized by a specialisation constant");
    const UINT count = type.array.back();
    // Without this, count - 1 would wrap for an array of length 0.
    if (count == 0) return 0;
    const UINT stride = compiler.get_decoration(typeId, spv::DecorationArrayStride);
    // The last element counts without its padding: float a[3] with a stride of 16 takes 2 * 16 + 4
    // = 36 bytes.
    return checkedSize(uint64_t{count - 1} * stride + d3dSize(compiler, type.parent_type, rowMajor, matrixStride, depth + 1));
  }
  if (type.basetype == SPIRType::Struct) return d3dStructSize(compiler, type, depth);
  const UINT component = type.width / 8;
  if (type.columns > 1) {
    // SPIR-V row-major keeps each row (vecsize of them, columns long) in a register.
    const UINT registers = rowMajor ? type.vecsize : type.columns;
    const UINT length = rowMajor ? type.columns : type.vecsize;
    // With 4 columns of 3 floats and a stride of 16, row-major fills 3 registers of 4 floats, 2 *
    // 16 + 16 = 48 bytes. Column-major fills 4 registers of 3 floats, 3 * 16 + 12 = 60 bytes.
    return checkedSize(uint64_t{registers - 1} * matrixStride + uint64_t{length} * component);
  }
  return checkedSize(uint64_t{type.vecsize} * component);
}

ReflectedBuffer reflectBuffer(const Compiler& compiler, const spirv_cross::Resource& resource) {
  const SPIRType& type = compiler.get_type(resource.base_type_id);
  ReflectedBuffer buffer;
  // The cbuffer's name sits on the block type, not on the variable.
  buffer.name = compiler.get_name(resource.base_type_id);
  // Direct3D calls the buffer of loose global variables "$Globals"; addBindings makes the same
  // change so that the two lists agree on the name.
  if (buffer.name == "$Global") buffer.name = "$Globals";
  buffer.bindPoint = compiler.get_decoration(resource.id, spv::DecorationBinding) - shader_bytecode::kCbufferBindingBase;
  for (uint32_t i = 0; i < type.member_types.size(); ++i)
    buffer.variables.push_back(
        {compiler.get_member_name(type.self, i), compiler.type_struct_member_offset(type, i), d3dMemberSize(compiler, type, i)});
  // Only the buffer as a whole is padded to 16 bytes; the variables above keep their unpadded
  // sizes.
  buffer.size = roundUp16(d3dStructSize(compiler, type));
  return buffer;
}

// Elements of a (possibly multi-dimensional) array type; 1 for a plain type.
UINT elementCount(const SPIRType& type) {
  constexpr uint64_t kMaxElements = 1u << 16;
  uint64_t count = 1;
  for (size_t i = 0; i < type.array.size(); ++i) {
    // A dimension sized by a specialisation constant counts as 1, since its stored value is an id
    // and not a length.
    count *= type.array_size_literal[i] ? type.array[i] : 1;
    // Checking after each factor keeps the product within 64 bits: at most 65536 times a 32-bit
    // length.
    if (count > kMaxElements) throw std::runtime_error("array too large");
  }
  return static_cast<UINT>(count);
}

// Adds the resources of one kind, turning module bindings back into register numbers. With base
// 16, a texture at binding 18 is reported as register 2.
void addBindings(const Compiler& compiler, const spirv_cross::SmallVector<spirv_cross::Resource>& resources,
                 D3D_SHADER_INPUT_TYPE type, uint32_t base, std::vector<ReflectedBinding>& out) {
  std::vector<ReflectedBinding> kind;
  for (const spirv_cross::Resource& resource : resources) {
    const uint32_t binding = compiler.get_decoration(resource.id, spv::DecorationBinding);
    // The subtraction below is unsigned and would wrap to a huge register number.
    if (binding < base) throw std::runtime_error("resource binding below its register range");
    std::string name = type == D3D_SIT_CBUFFER ? compiler.get_name(resource.base_type_id) : compiler.get_name(resource.id);
    if (name == "$Global") name = "$Globals";
    kind.push_back({name, type, binding - base, elementCount(compiler.get_type(resource.type_id))});
  }
  // Sorting one kind at a time leaves the order of the kinds to the order of the calls; resources
  // that share a register keep the module's order.
  std::stable_sort(kind.begin(), kind.end(), [](const auto& a, const auto& b) { return a.bindPoint < b.bindPoint; });
  out.insert(out.end(), kind.begin(), kind.end());
}

// Position as a vertex output and the fragment coordinate as a pixel input are one system value in
// Direct3D. Anything not listed, including the BuiltInMax passed for ordinary variables, gives
// D3D_NAME_UNDEFINED.
D3D_NAME systemValueOf(spv::BuiltIn builtin) {
  switch (builtin) {
    case spv::BuiltInPosition:
    case spv::BuiltInFragCoord: return D3D_NAME_POSITION;
    case spv::BuiltInClipDistance: return D3D_NAME_CLIP_DISTANCE;
    case spv::BuiltInCullDistance: return D3D_NAME_CULL_DISTANCE;
    case spv::BuiltInLayer: return D3D_NAME_RENDER_TARGET_ARRAY_INDEX;
    case spv::BuiltInViewportIndex: return D3D_NAME_VIEWPORT_ARRAY_INDEX;
    case spv::BuiltInVertexIndex: return D3D_NAME_VERTEX_ID;
    case spv::BuiltInPrimitiveId: return D3D_NAME_PRIMITIVE_ID;
    case spv::BuiltInInstanceIndex: return D3D_NAME_INSTANCE_ID;
    case spv::BuiltInFrontFacing: return D3D_NAME_IS_FRONT_FACE;
    case spv::BuiltInSampleId: return D3D_NAME_SAMPLE_INDEX;
    case spv::BuiltInFragDepth: return D3D_NAME_DEPTH;
    default: return D3D_NAME_UNDEFINED;
  }
}

// Booleans are reported as 32-bit unsigned integers; types other than these four are reported as
// unknown.
D3D_REGISTER_COMPONENT_TYPE componentTypeOf(const SPIRType& type) {
  switch (type.basetype) {
    case SPIRType::Float: return D3D_REGISTER_COMPONENT_FLOAT32;
    case SPIRType::Int: return D3D_REGISTER_COMPONENT_SINT32;
    case SPIRType::UInt:
    case SPIRType::Boolean: return D3D_REGISTER_COMPONENT_UINT32;
    default: return D3D_REGISTER_COMPONENT_UNKNOWN;
  }
}

// "TEXCOORD3" -> ("TEXCOORD", 3); a semantic without trailing digits has index 0.
void splitSemantic(const std::string& semantic, ReflectedParameter& parameter) {
  size_t digits = semantic.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(semantic[digits - 1]))) --digits;
  // A run of more than five digits is left in the name with index 0, which also keeps std::stoul
  // within range.
  if (digits == semantic.size() || semantic.size() - digits > 5) {
    parameter.semanticName = semantic;
    return;
  }
  parameter.semanticName = semantic.substr(0, digits);
  parameter.semanticIndex = static_cast<UINT>(std::stoul(semantic.substr(digits)));
}

// In these cases a variable has an extra outer array with one element per vertex or control point.
// It is not part of the signature, so addParameters strips it before counting registers.
bool hasPerVertexArrays(shader_bytecode::Stage stage, bool input) {
  using shader_bytecode::Stage;
  return (input && (stage == Stage::Geometry || stage == Stage::Hull || stage == Stage::Domain)) ||
         (!input && stage == Stage::Hull);
}

// One signature entry per register the variable fills: matrices and arrays take several.
void addParameters(const Compiler& compiler, spirv_cross::ID id, spirv_cross::TypeID typeId, spv::BuiltIn builtin,
                   bool perVertex, std::vector<ReflectedParameter>& out) {
  const SPIRType* type = &compiler.get_type(typeId);
  if (perVertex && !type->array.empty()) type = &compiler.get_type(type->parent_type);
  // A 4-column matrix gives 4 registers, and an array of two float4 gives 2.
  UINT registers = type->columns * elementCount(*type);
  // Distances are arrays of single floats; the array is reported as one entry, not one per
  // element.
  if (builtin == spv::BuiltInClipDistance || builtin == spv::BuiltInCullDistance) registers = 1;

  ReflectedParameter first;
  const std::string& semantic = compiler.get_decoration_string(id, spv::DecorationUserSemantic);
  // The variable's own name stands in when the module carries no semantic string for it.
  splitSemantic(semantic.empty() ? compiler.get_name(id) : semantic, first);
  first.systemValue = systemValueOf(builtin);
  const bool located = compiler.has_decoration(id, spv::DecorationLocation);
  // All bits set marks a variable without a register. The loop below must not add to it, or it
  // would wrap to small register numbers.
  first.reg = located ? compiler.get_decoration(id, spv::DecorationLocation) : ~0u;
  // Render targets are plain located outputs in SPIR-V with no builtin to map, so they are known
  // by their semantic: "SV_TARGET1" has been split into "SV_TARGET" and index 1.
  if (first.systemValue == D3D_NAME_UNDEFINED && first.semanticName.rfind("SV_TARGET", 0) == 0)
    first.systemValue = D3D_NAME_TARGET;
  first.componentType = componentTypeOf(*type);
  // One bit per component from x upwards: a float3 gives (1 << 3) - 1 = 7.
  first.mask = static_cast<BYTE>((1u << std::min(type->vecsize, 4u)) - 1u);
  // A 4-column matrix with semantic TEXCOORD1 at location 3 becomes TEXCOORD1 to TEXCOORD4 in
  // registers 3 to 6.
  for (UINT k = 0; k < registers; ++k) {
    ReflectedParameter parameter = first;
    parameter.semanticIndex += k;
    if (located) parameter.reg += k;
    out.push_back(parameter);
  }
}

// Lists the located variables in register order, followed by the builtins in the order SPIRV-Cross
// gives them.
std::vector<ReflectedParameter> reflectSignature(const Compiler& compiler, shader_bytecode::Stage stage,
                                                 const spirv_cross::SmallVector<spirv_cross::Resource>& located,
                                                 const spirv_cross::SmallVector<spirv_cross::BuiltInResource>& builtins,
                                                 bool input) {
  std::vector<const spirv_cross::Resource*> ordered;
  for (const auto& resource : located) ordered.push_back(&resource);
  std::stable_sort(ordered.begin(), ordered.end(), [&](const auto* a, const auto* b) {
    return compiler.get_decoration(a->id, spv::DecorationLocation) < compiler.get_decoration(b->id, spv::DecorationLocation);
  });
  const bool perVertex = hasPerVertexArrays(stage, input);
  std::vector<ReflectedParameter> out;
  for (const auto* resource : ordered)
    addParameters(compiler, resource->id, resource->type_id, spv::BuiltInMax, perVertex, out);
  for (const auto& builtin : builtins) {
    const SPIRType& variableType = compiler.get_type(builtin.resource.type_id);
    if (variableType.basetype == SPIRType::Struct) continue;  // builtins gathered in a block
    addParameters(compiler, builtin.resource.id, builtin.resource.type_id, builtin.builtin, perVertex, out);
  }
  return out;
}

}  // namespace

std::optional<ShaderReflectionData> reflectShaderBytecode(const void* code, size_t size, std::string* why) {
  // Must run before SPIRV-Cross sees the words. It also ensures that the size is a multiple of 4,
  // so the copy below takes the whole blob.
  const std::optional<shader_bytecode::Stage> stage = shader_bytecode::validatedStage(code, size, why);
  if (!stage) return std::nullopt;
  std::vector<uint32_t> words(size / 4);
  std::memcpy(words.data(), code, words.size() * 4);

  try {
    // The const Compiler and the active-variable set limit the report to resources the entry point
    // really uses; declared but unused ones do not appear.
    const Compiler compiler(std::move(words));
    const spirv_cross::ShaderResources resources =
        compiler.get_shader_resources(compiler.get_active_interface_variables());
    ShaderReflectionData data;
    data.stage = *stage;
    for (const auto& resource : resources.uniform_buffers) data.buffers.push_back(reflectBuffer(compiler, resource));
    std::stable_sort(data.buffers.begin(), data.buffers.end(),
                     [](const auto& a, const auto& b) { return a.bindPoint < b.bindPoint; });
    // The order of these three calls is the order of the bindings list: samplers, textures, then
    // constant buffers.
    addBindings(compiler, resources.separate_samplers, D3D_SIT_SAMPLER, shader_bytecode::kSamplerBindingBase,
                data.bindings);
    addBindings(compiler, resources.separate_images, D3D_SIT_TEXTURE, shader_bytecode::kTextureBindingBase,
                data.bindings);
    addBindings(compiler, resources.uniform_buffers, D3D_SIT_CBUFFER, shader_bytecode::kCbufferBindingBase,
                data.bindings);
    data.inputs = reflectSignature(compiler, *stage, resources.stage_inputs, resources.builtin_inputs, true);
    data.outputs = reflectSignature(compiler, *stage, resources.stage_outputs, resources.builtin_outputs, false);
    return data;
  } catch (const std::exception& error) {
    // Whatever had been gathered before the exception is dropped, so a caller gets a complete
    // description or none.
    if (why != nullptr) *why = error.what();
    return std::nullopt;
  }
}
