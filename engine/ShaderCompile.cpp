/*
 * Runs HLSL text through D3DCompile, logs what the compiler says and copies the bytecode into a
 * ShaderBlob.
 */
#include "engine/ShaderCompile.h"

#include "engine/Log.h"
#include "platform/D3D11Ref.h"
#include "platform/D3DCompiler.h"

#include <cstring>

std::unique_ptr<ShaderBlob> compileShader(ShaderStageKind stage, const char* profile, const char* source,
                                          const char* entryPoint) {
  D3D11Ref<ID3DBlob> code;
  D3D11Ref<ID3DBlob> errors;
  const HRESULT hr = D3DCompile(source, std::strlen(source), nullptr, nullptr, D3D_COMPILE_STANDARD_FILE_INCLUDE,
                                entryPoint, profile, 0, 0, code.put(), errors.put());
  const bool failed = FAILED(hr) || !code;
  // A successful compile can also return messages, so the text is logged in both cases.
  if (errors) {
    logLine("%s: %.*s", failed ? "Error" : "Warning", static_cast<int>(errors->GetBufferSize()),
            static_cast<const char*>(errors->GetBufferPointer()));
  }
  if (failed) {
    logLine("Error: %s", "Shader compilation fail");
    return nullptr;
  }
  auto blob = std::make_unique<ShaderBlob>();
  blob->stage = stage;
  const auto* bytes = static_cast<const std::uint8_t*>(code->GetBufferPointer());
  // Copied because code releases its buffer on return. The name stays empty, so ShaderStage sets
  // no debug name.
  blob->bytes.assign(bytes, bytes + code->GetBufferSize());
  return blob;
}
