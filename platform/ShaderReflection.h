#pragma once
// What D3DReflect reports about a stage blob, read once from its SPIR-V module.

#include "platform/D3DCompiler.h"
#include "platform/ShaderBytecode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct ReflectedVariable {
  std::string name;
  UINT offset = 0;
  UINT size = 0;
};

struct ReflectedBuffer {
  std::string name;
  UINT bindPoint = 0;
  UINT size = 0;
  std::vector<ReflectedVariable> variables;
};

struct ReflectedBinding {
  std::string name;
  D3D_SHADER_INPUT_TYPE type = D3D_SIT_CBUFFER;
  UINT bindPoint = 0;
  UINT bindCount = 1;
};

struct ReflectedParameter {
  std::string semanticName;
  UINT semanticIndex = 0;
  UINT reg = 0;
  D3D_NAME systemValue = D3D_NAME_UNDEFINED;
  D3D_REGISTER_COMPONENT_TYPE componentType = D3D_REGISTER_COMPONENT_UNKNOWN;
  BYTE mask = 0;
};

struct ShaderReflectionData {
  shader_bytecode::Stage stage = shader_bytecode::Stage::Vertex;
  std::vector<ReflectedBuffer> buffers;    // constant buffers the entry point uses
  std::vector<ReflectedBinding> bindings;  // samplers, textures, then constant buffers
  std::vector<ReflectedParameter> inputs;
  std::vector<ReflectedParameter> outputs;
};

// The description of a well-formed stage blob; empty (with the reason in *why) otherwise.
std::optional<ShaderReflectionData> reflectShaderBytecode(const void* code, size_t size, std::string* why);
