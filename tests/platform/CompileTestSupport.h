/*
 * Compiles HLSL text with D3DCompile and passes bytecode to D3DReflect, so that tests can look at
 * what a shader declares. Blobs are copied into plain containers and released at once, so callers
 * own no COM object except the reflection, which its smart pointer releases. Failed checks are
 * recorded without ending the test.
 */
#pragma once
// Compiling and reflecting HLSL text in tests.

#include "platform/D3DCompiler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct CompileOutcome {
  HRESULT result = E_FAIL;
  // Tells a missing code blob from an empty one, since code is empty in both cases.
  bool hasCode = false;
  std::vector<uint8_t> code;
  std::string diagnostics;  // empty when the compiler gave none
};

inline CompileOutcome compileHlsl(std::string_view source, const char* entry, const char* profile,
                                  const char* sourceName = nullptr,
                                  ID3DInclude* include = D3D_COMPILE_STANDARD_FILE_INCLUDE,
                                  const D3D_SHADER_MACRO* defines = nullptr) {
  CompileOutcome outcome;
  ID3DBlob* code = nullptr;
  ID3DBlob* errors = nullptr;
  outcome.result = D3DCompile(source.data(), source.size(), sourceName, defines, include, entry, profile, 0, 0,
                              &code, &errors);
  if (code != nullptr) {
    outcome.hasCode = true;
    const auto* bytes = static_cast<const uint8_t*>(code->GetBufferPointer());
    outcome.code.assign(bytes, bytes + code->GetBufferSize());
    code->Release();
  }
  if (errors != nullptr) {
    const auto* text = static_cast<const char*>(errors->GetBufferPointer());
    const size_t size = errors->GetBufferSize();
    EXPECT_GT(size, 0u);
    EXPECT_EQ(text[size - 1], '\0') << "diagnostics are zero-terminated";
    // Leaves out the terminating zero, so a comparison with plain text works.
    outcome.diagnostics.assign(text, size - 1);
    errors->Release();
  }
  return outcome;
}

// Compiles source and expects success.
inline std::vector<uint8_t> compileOk(std::string_view source, const char* entry, const char* profile) {
  // Returns even after a failure, possibly with empty code.
  CompileOutcome outcome = compileHlsl(source, entry, profile);
  EXPECT_EQ(outcome.result, S_OK) << outcome.diagnostics;
  EXPECT_TRUE(outcome.hasCode);
  return outcome.code;
}

struct ReflectionRelease {
  void operator()(ID3D11ShaderReflection* reflection) const { reflection->Release(); }
};
using ReflectionPtr = std::unique_ptr<ID3D11ShaderReflection, ReflectionRelease>;

// unique_ptr does not call its deleter on null, so a failed reflection that leaves object null
// gives an empty pointer; check it before use.
inline ReflectionPtr reflect(const std::vector<uint8_t>& code) {
  void* object = nullptr;
  const HRESULT result = D3DReflect(code.data(), code.size(), IID_ID3D11ShaderReflection, &object);
  EXPECT_EQ(result, S_OK);
  return ReflectionPtr(static_cast<ID3D11ShaderReflection*>(object));
}
