/*
 * Runs the Direct3D compiler on source text and copies the bytecode into a ShaderBlob, so no
 * compiler object outlives the call.
 */
#include "engine/ShaderCompile.h"

#include "engine/Log.h"
#include "platform/D3DCompiler.h"

#include <cstring>

ShaderBlob* compileShader(ShaderStageKind stage, const char* profile, const char* source, const char* entryPoint) {
  ID3DBlob* code = nullptr;
  ID3DBlob* errors = nullptr;
  const HRESULT hr = D3DCompile(source, std::strlen(source), nullptr, nullptr, D3D_COMPILE_STANDARD_FILE_INCLUDE,
                                entryPoint, profile, 0, 0, &code, &errors);
  if (errors) {
    // The buffer size serves as the precision of %.*s, which bounds how much is read.
    logLine("Fatal error: %.*s\n", static_cast<int>(errors->GetBufferSize()),
            static_cast<const char*>(errors->GetBufferPointer()));
    errors->Release();
  }
  if (FAILED(hr) || !code) {
    logLine("Fatal error: %s\n", "Shader compilation fail");
    safeRelease(code);
    return nullptr;
  }
  auto* blob = new ShaderBlob;
  blob->stage = stage;
  const auto* bytes = static_cast<const std::uint8_t*>(code->GetBufferPointer());
  // The bytes belong to the compiler's object, so they are copied before its release.
  blob->bytes.assign(bytes, bytes + code->GetBufferSize());
  code->Release();
  return blob;
}
